#include "engine/render/canvas.h"

#include <algorithm>
#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine::render {
namespace {
constexpr int kMaxSide = 8192;
}

Canvas::Canvas(int width, int height)
    : width_(std::clamp(width, 0, kMaxSide)), height_(std::clamp(height, 0, kMaxSide)) {
  setAnchorPoint({0.5f, 0.5f});
  setContentSize({float(width_), float(height_)});
}

Canvas::~Canvas() {
  if (Renderer* renderer = Renderer::bySerial(rendererSerial_)) renderer->deleteTarget(target_);
}

std::unique_ptr<Canvas> Canvas::create(int width, int height) {
  return std::make_unique<Canvas>(width, height);
}

void Canvas::describe(NodeFields& fields) const {
  fields.emplace_back("size", "[" + std::to_string(width_) + "," + std::to_string(height_) + "]");
  fields.emplace_back("drawn", std::to_string(totalNodes_));
}

Renderer* Canvas::targetRenderer() {
  if (target_) return Renderer::bySerial(rendererSerial_);
  Renderer* renderer = Renderer::current();
  if (!renderer || width_ == 0 || height_ == 0) return nullptr;
  target_ = renderer->createTarget(width_, height_);
  if (!target_) {
    log("canvas %dx%d: no render target; its drawing is lost", width_, height_);
    return nullptr;
  }
  rendererSerial_ = renderer->serial();
  return renderer;
}

void Canvas::begin() {
  if (drawing_) return;
  drawing_ = true;
  passNodes_ = 0;
  passRenderer_ = targetRenderer();
  if (passRenderer_) {
    passRenderer_->pushTarget(target_, width_, height_, Mat4::ortho(float(width_), float(height_)));
    passStartCalls_ = passRenderer_->device().drawCalls();
  }
}

void Canvas::drawNode(Node& node) {
  if (!drawing_) return;
  ++passNodes_;
  if (!passRenderer_) return;
  const Node* parent = node.getParent();
  node.visit(*passRenderer_,
             parent ? parent->getNodeToWorldTransform() : AffineTransform::identity());
}

void Canvas::end() {
  if (!drawing_) return;
  drawing_ = false;
  lastPassDrawCalls_ = 0;
  if (passRenderer_) {
    passRenderer_->popTarget();
    lastPassDrawCalls_ = int(passRenderer_->device().drawCalls() - passStartCalls_);
    passRenderer_ = nullptr;
  }
  lastPassNodes_ = passNodes_;
  totalNodes_ += passNodes_;
}

void Canvas::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (!target_ || Renderer::bySerial(rendererSerial_) != &renderer) return;
  const TextureId texture = renderer.device().renderTargetTexture(target_);
  // Target rows start at the bottom: v = 0 is the canvas's lower edge.
  renderer.drawRect(texture, nodeToWorld, {0, 0, float(width_), float(height_)}, 0, 1, 1, 0,
                    QuadColor::of(getColor(), getOpacity()));
}

}  // namespace engine::render
