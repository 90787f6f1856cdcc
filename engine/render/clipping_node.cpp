/*
 * Draws the children through a stencil node, reusing a kept picture where possible. visit() has
 * cacheKey() describe the stencil and children as text and work out the area they cover, then
 * offers both to the cache with drawClipped() as the way to draw. If there is no key or the cache
 * declines, drawClipped() runs directly. The stencil is not a child, so entering, leaving and
 * visiting it are done by hand here.
 */
#include "engine/render/clipping_node.h"

#include <algorithm>
#include <string>

#include "engine/core/json.h"
#include "engine/render/renderer.h"

namespace engine::render {

ClippingNode::ClippingNode() = default;
ClippingNode::~ClippingNode() = default;

std::unique_ptr<ClippingNode> ClippingNode::create(std::unique_ptr<Node> stencil) {
  auto node = std::make_unique<ClippingNode>();
  node->setStencil(std::move(stencil));
  return node;
}

void ClippingNode::setStencil(std::unique_ptr<Node> stencil) {
  // The old stencil must leave before the assignment destroys it. A new one set while this node is
  // not running enters later, in onEnter().
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  stencil_ = std::move(stencil);
  if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
  if (stencil_) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::describe(NodeFields& fields) const {
  fields.emplace_back("inverted", inverted_ ? "true" : "false");
  fields.emplace_back("alpha_threshold", json::number(alphaThreshold_));
}

// Adds the stencil's own key, as a change in it alters the picture though it is not among the
// children. Its bounds are not needed here.
bool ClippingNode::appendDrawKey(std::string& key, const AffineTransform& nodeToWorld) const {
  key += inverted_ ? "|i" : "|n";
  key += std::to_string(alphaThreshold_);
  if (!stencil_) return true;
  Rect ignored;
  bool hasBounds = false;
  return appendSubtreeKey(*stencil_, nodeToWorld, key, ignored, hasBounds);
}

// Needs a stencil, which visit() checks first. On false, `key` and `bounds` may be partly filled
// and must not be used.
bool ClippingNode::cacheKey(const AffineTransform& parentToWorld, std::string& key,
                            Rect& bounds) const {
  const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
  key += inverted_ ? "|i" : "|n";
  key += std::to_string(alphaThreshold_);
  Rect stencilBounds;
  bool stencilHasBounds = false;
  if (!appendSubtreeKey(*stencil_, toWorld, key, stencilBounds, stencilHasBounds)) return false;
  bool hasBounds = false;
  for (const Node* child : getChildren()) {
    if (!appendSubtreeKey(*child, toWorld, key, bounds, hasBounds)) return false;
  }
  if (!hasBounds) return false;
  if (!inverted_) {
    // What is drawn lies inside the stencil too.
    if (!stencilHasBounds) return false;
    // The overlap of both areas: children from 0 to 100 and a stencil from 40 to 160 leave 40 to
    // 100. Inverted clipping skips this, since it draws outside the stencil.
    const float x0 = std::max(bounds.minX(), stencilBounds.minX());
    const float y0 = std::max(bounds.minY(), stencilBounds.minY());
    const float x1 = std::min(bounds.maxX(), stencilBounds.maxX());
    const float y1 = std::min(bounds.maxY(), stencilBounds.maxY());
    if (x1 <= x0 || y1 <= y0) return false;
    bounds = {x0, y0, x1 - x0, y1 - y0};
  }
  return true;
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  if (!isVisible()) return;
  std::string key;
  Rect bounds;
  // The order matters: cacheKey() fills the key and bounds that cache_.draw() then takes.
  if (stencil_ && cacheKey(parentToWorld, key, bounds) &&
      cache_.draw(renderer, key, bounds, [&] { drawClipped(renderer, parentToWorld); })) {
    return;
  }
  drawClipped(renderer, parentToWorld);
}

void ClippingNode::drawClipped(Renderer& renderer, const AffineTransform& parentToWorld) {
  // Without a stencil, or with every stencil level in use, the children
  // are drawn unclipped.
  if (!stencil_ || !renderer.beginClip(inverted_, alphaThreshold_)) {
    Node::visit(renderer, parentToWorld);
    return;
  }
  // The stencil is visited between beginClip() and beginClippedContent(), so it shapes the clip;
  // what follows is the content being clipped.
  stencil_->visit(renderer, parentToWorld * getNodeToParentTransform());
  renderer.beginClippedContent();
  Node::visit(renderer, parentToWorld);
  // Pairs with the beginClip() that succeeded; the unclipped path returns before it.
  renderer.endClip();
}

}  // namespace engine::render
