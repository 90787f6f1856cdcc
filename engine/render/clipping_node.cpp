#include "engine/render/clipping_node.h"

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

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  if (!isVisible()) return;
  // Without a stencil, or with every stencil level in use, the children
  // are drawn unclipped.
  if (!stencil_ || !renderer.beginClip(inverted_, alphaThreshold_)) {
    Node::visit(renderer, parentToWorld);
    return;
  }
  stencil_->visit(renderer, parentToWorld * getNodeToParentTransform());
  renderer.beginClippedContent();
  Node::visit(renderer, parentToWorld);
  renderer.endClip();
}

}  // namespace engine::render
