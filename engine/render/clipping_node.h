// Draws its children only where its stencil node draws (or, inverted, only
// where it does not). With the default alpha threshold of 1 the stencil's
// whole content rectangle counts; with a lower threshold only the stencil's
// pixels whose alpha is above it count. Clipping nodes nest.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/render/subtree_cache.h"

namespace engine::render {

class ClippingNode : public Node {
 public:
  static std::unique_ptr<ClippingNode> create(std::unique_ptr<Node> stencil = nullptr);
  ClippingNode();
  ~ClippingNode() override;

  const char* typeName() const override { return "ClippingNode"; }
  void describe(NodeFields& fields) const override;
  bool appendDrawKey(std::string& key, const AffineTransform& nodeToWorld) const override;

  // The stencil belongs to the clipping node; it is drawn in the clipping
  // node's own space and is not one of its children.
  void setStencil(std::unique_ptr<Node> stencil);
  Node* getStencil() const { return stencil_.get(); }
  bool isInverted() const { return inverted_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }

  void onEnter() override;
  void onExit() override;
  // Draws the stencil and the clipped children; while neither changes, from
  // the picture kept of them (subtree_cache.h).
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
  bool holdsCachedPicture() const { return cache_.holdsPicture(); }

 private:
  void drawClipped(Renderer& renderer, const AffineTransform& parentToWorld);
  // The key of the stencil and the children and what they cover; false
  // when they cannot be cached.
  bool cacheKey(const AffineTransform& parentToWorld, std::string& key, Rect& bounds) const;

  std::unique_ptr<Node> stencil_;
  bool inverted_ = false;
  float alphaThreshold_ = 1;
  SubtreeCache cache_;
};

}  // namespace engine::render
