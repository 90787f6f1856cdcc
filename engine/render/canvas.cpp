/*
 * Draws nodes into an off-screen render target and shows the resulting picture as a node of its
 * own. A pass runs from begin() through drawNode() calls to end(); outside one, drawNode() and
 * end() do nothing. The target is made at the first pass that has a renderer and a non-empty size,
 * and is tied to that renderer by serial. Each node drawn widens a rectangle of touched pixels,
 * and draw() puts only that part on screen.
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine::render {
namespace {
constexpr int kMaxSide = 8192;
}

// A negative side becomes 0, for which no target is made, and 10000 becomes 8192. The content size
// takes the clamped values, so one node unit is one target pixel.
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

bool Canvas::appendDrawKey(std::string& key, const AffineTransform& nodeToWorld) const {
  (void)nodeToWorld;
  // Every pass changes the picture; the count of passes marks each.
  key += std::to_string(target_) + "|" + std::to_string(passes_);
  // False during a pass: passes_ only rises in end(), so until then the key cannot tell the
  // changing picture from the previous one.
  return !drawing_;
}

Renderer* Canvas::targetRenderer() {
  if (target_) return Renderer::bySerial(rendererSerial_);
  Renderer* renderer = Renderer::current();
  if (!renderer || width_ == 0 || height_ == 0) return nullptr;
  target_ = renderer->createTarget(width_, height_);
  if (!target_) {
    logWarning("canvas %dx%d: no render target; its drawing is lost", width_, height_);
    return nullptr;
  }
  rendererSerial_ = renderer->serial();
  return renderer;
}

void Canvas::begin() {
  if (drawing_) return;
  drawing_ = true;
  passNodes_ = 0;
  // With no renderer the pass still opens: nodes are counted but not drawn.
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
  // visit() expects the parent's transform, not the node's own. A node without a parent is placed
  // directly in canvas units.
  const AffineTransform parentToWorld =
      parent ? parent->getNodeToWorldTransform() : AffineTransform::identity();
  noteDrawn(node, parentToWorld);
  node.visit(*passRenderer_, parentToWorld);
}

void Canvas::noteDrawn(const Node& node, const AffineTransform& parentToWorld) {
  int x0 = 0, y0 = 0, x1 = width_, y1 = height_;
  // A node with children may draw anywhere; a lone node within its box.
  if (node.getChildrenCount() == 0) {
    const AffineTransform toWorld = parentToWorld * node.getNodeToParentTransform();
    const Size size = node.getContentSize();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    // Rotation or a negative scale can make any corner the outermost, so all four are compared.
    for (const Vec2 corner :
         {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{size.width, size.height}, Vec2{0, size.height}}) {
      const Vec2 p = toWorld.apply(corner);
      minX = first ? p.x : std::min(minX, p.x), maxX = first ? p.x : std::max(maxX, p.x);
      minY = first ? p.y : std::min(minY, p.y), maxY = first ? p.y : std::max(maxY, p.y);
      first = false;
    }
    // Infinite or NaN bounds cannot be converted to int, so the whole canvas counts as drawn.
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) ||
        !std::isfinite(maxY)) {
      x0 = 0, y0 = 0, x1 = width_, y1 = height_;
    } else {
      // A pixel more on each side for the filtered edge.
      const auto clampX = [this](float v) { return int(std::clamp(v, 0.0f, float(width_))); };
      const auto clampY = [this](float v) { return int(std::clamp(v, 0.0f, float(height_))); };
      // Bounds 10.4 to 20.2 give 9 to 22; a box wholly off the canvas clamps to zero width or
      // height and is dropped below.
      x0 = clampX(std::floor(minX) - 1), x1 = clampX(std::ceil(maxX) + 1);
      y0 = clampY(std::floor(minY) - 1), y1 = clampY(std::ceil(maxY) + 1);
    }
  }
  if (x1 <= x0 || y1 <= y0) return;
  // An empty rectangle is replaced, not merged, since its zero corner would stretch the union to
  // the origin.
  if (drawnX1_ <= drawnX0_ || drawnY1_ <= drawnY0_) {
    drawnX0_ = x0, drawnY0_ = y0, drawnX1_ = x1, drawnY1_ = y1;
    return;
  }
  drawnX0_ = std::min(drawnX0_, x0), drawnY0_ = std::min(drawnY0_, y0);
  drawnX1_ = std::max(drawnX1_, x1), drawnY1_ = std::max(drawnY1_, y1);
}

void Canvas::end() {
  if (!drawing_) return;
  drawing_ = false;
  lastPassDrawCalls_ = 0;
  if (passRenderer_) {
    passRenderer_->popTarget();
    // Read after popTarget(), so any draw calls made there count too.
    lastPassDrawCalls_ = int(passRenderer_->device().drawCalls() - passStartCalls_);
    passRenderer_ = nullptr;
  }
  lastPassNodes_ = passNodes_;
  totalNodes_ += passNodes_;
  ++passes_;
}

void Canvas::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (!target_ || Renderer::bySerial(rendererSerial_) != &renderer) return;
  if (drawnX1_ <= drawnX0_ || drawnY1_ <= drawnY0_) return;  // still transparent
  const TextureId texture = renderer.device().renderTargetTexture(target_);
  // Only the part drawn into. Target rows start at the bottom: v = 0 is the
  // canvas's lower edge.
  const float w = float(width_), h = float(height_);
  // On a canvas 100 high with rows 20 to 60 drawn, the v arguments are 0.6, then 0.2: upper edge
  // first.
  renderer.drawRect(
      texture, nodeToWorld,
      {float(drawnX0_), float(drawnY0_), float(drawnX1_ - drawnX0_), float(drawnY1_ - drawnY0_)},
      float(drawnX0_) / w, float(drawnY1_) / h, float(drawnX1_) / w, float(drawnY0_) / h,
      QuadColor::of(getColor(), getOpacity()));
}

}  // namespace engine::render
