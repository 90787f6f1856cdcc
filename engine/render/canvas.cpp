#include "engine/render/canvas.h"

#include <algorithm>
#include <string>

#include "engine/render/renderer.h"

namespace engine::render {

Canvas::Canvas(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {
  setAnchorPoint({0.5f, 0.5f});
  setContentSize({float(width_), float(height_)});
}

Canvas::~Canvas() = default;

std::unique_ptr<Canvas> Canvas::create(int width, int height) {
  return std::make_unique<Canvas>(width, height);
}

void Canvas::describe(NodeFields& fields) const {
  fields.emplace_back("size", "[" + std::to_string(width_) + "," + std::to_string(height_) + "]");
}

void Canvas::begin() {
  drawing_ = true;
  passNodes_ = 0;
}

void Canvas::drawNode(Node& node) {
  if (!drawing_) return;
  (void)node;
  ++passNodes_;
}

void Canvas::end() {
  if (!drawing_) return;
  drawing_ = false;
  lastPassNodes_ = passNodes_;
  lastPassDrawCalls_ = passNodes_ > 0 ? 1 : 0;
  totalNodes_ += passNodes_;
}

void Canvas::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  (void)renderer, (void)nodeToWorld;
}

}  // namespace engine::render
