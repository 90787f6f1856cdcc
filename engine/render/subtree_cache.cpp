/*
 * Turns the drawing state of a subtree into a byte string and replays a stored picture while that
 * string stays equal. appendSubtreeKey walks the nodes, building the key and the box they cover;
 * SubtreeCache::draw compares that key with the one its picture was made from and the one it last
 * saw. The count of caches being built belongs to the whole file, not to an object, so one cache
 * notices that it runs inside another.
 */
#include "engine/render/subtree_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/node.h"
#include "engine/render/renderer.h"

namespace engine::render {
namespace {
// Caches being drawn into now; a cache inside another is drawn directly.
int buildingCaches = 0;

template <class T>
void appendRaw(std::string& key, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

Rect worldBoxOf(const Node& node, const AffineTransform& toWorld) {
  const Size size = node.getContentSize();
  const Vec2 corners[4] = {toWorld.apply({0, 0}), toWorld.apply({size.width, 0}),
                           toWorld.apply({size.width, size.height}),
                           toWorld.apply({0, size.height})};
  // Rotation or mirroring can make any corner the outermost one, so all four are compared.
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect unite(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
  const float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

bool appendSubtreeKey(const Node& node, const AffineTransform& parentToWorld, std::string& key,
                      Rect& bounds, bool& hasBounds) {
  if (!node.isVisible()) {
    // Nothing below a hidden node is drawn, so changes there leave the key alone.
    key += 'h';
    return true;
  }
  key += 'v';
  const AffineTransform toWorld = parentToWorld * node.getNodeToParentTransform();
  appendRaw(key, toWorld);
  appendRaw(key, node.getOpacity());
  appendRaw(key, node.getColor());
  appendRaw(key, node.getContentSize());
  appendRaw(key, node.getLocalZOrder());
  key += node.typeName();
  if (!node.appendDrawKey(key, toWorld)) return false;
  const Size size = node.getContentSize();
  if (size.width > 0 && size.height > 0) {
    const Rect box = worldBoxOf(node, toWorld);
    // The first box replaces the caller's rectangle, which would otherwise stretch the result
    // towards its starting value.
    bounds = hasBounds ? unite(bounds, box) : box;
    hasBounds = true;
  }
  const std::vector<Node*> children = node.getChildren();
  // The child count records the tree's shape, so turning a child into a sibling changes the key.
  appendRaw(key, children.size());
  for (const Node* child : children) {
    if (!appendSubtreeKey(*child, toWorld, key, bounds, hasBounds)) return false;
  }
  return true;
}

SubtreeCache::~SubtreeCache() { release(); }

void SubtreeCache::release() {
  // Looking the renderer up by serial avoids keeping a pointer to it; when none is found, the
  // target id is just dropped.
  if (Renderer* renderer = Renderer::bySerial(rendererSerial_); renderer && target_) {
    renderer->deleteTarget(target_);
  }
  target_ = 0;
  targetWidth_ = targetHeight_ = 0;
  valid_ = false;
}

bool SubtreeCache::draw(Renderer& renderer, const std::string& key, const Rect& bounds,
                        const std::function<void()>& drawSubtree) {
  if (buildingCaches > 0 || !renderer.drawsOnScreenGrid()) {
    // Forgetting the last key makes a new picture wait for two matching calls in a row again.
    lastKey_.clear();
    return false;
  }
  if (rendererSerial_ != renderer.serial()) {
    release();
    rendererSerial_ = renderer.serial();
  }
  const bool kept = valid_ && key == keptKey_;
  if (!kept) {
    valid_ = false;
    // A new key is only noted: the first call with it returns false, the second builds the
    // picture, the third reuses it.
    if (key != lastKey_) {
      lastKey_ = key;
      return false;
    }
    // The subtree's pixels, a pixel wider for filtered edges, on the grid.
    const Size design = renderer.designSize();
    const float sx = float(renderer.screenPixelWidth()) / design.width;
    const float sy = float(renderer.screenPixelHeight()) / design.height;
    // With sx = 2 and bounds from 10.3 to 20.2, x0 is 20 - 1 = 19 and x1 is 41 + 1 = 42, so the
    // target is 23 pixels wide and area_ starts at 9.5.
    const int x0 = std::max(0, int(std::floor(bounds.minX() * sx)) - 1);
    const int y0 = std::max(0, int(std::floor(bounds.minY() * sy)) - 1);
    const int x1 = std::min(renderer.screenPixelWidth(), int(std::ceil(bounds.maxX() * sx)) + 1);
    const int y1 = std::min(renderer.screenPixelHeight(), int(std::ceil(bounds.maxY() * sy)) + 1);
    if (x1 <= x0 || y1 <= y0) return false;
    const int width = x1 - x0, height = y1 - y0;
    // release() zeroes the stored size, so after a failed createTarget the next try does not take
    // target 0 for a match.
    if (width != targetWidth_ || height != targetHeight_) {
      release();
      target_ = renderer.createTarget(width, height);
      if (!target_) return false;
      targetWidth_ = width, targetHeight_ = height;
    }
    area_ = {float(x0) / sx, float(y0) / sy, float(width) / sx, float(height) / sy};
    // The translation puts the lower left corner of area_ at the target's origin.
    renderer.pushTarget(target_, width, height,
                        Mat4::ortho(area_.size.width, area_.size.height) *
                            Mat4::translation(-area_.minX(), -area_.minY(), 0));
    renderer.clearTarget();
    ++buildingCaches;
    drawSubtree();
    --buildingCaches;
    renderer.popTarget();
    keptKey_ = key;
    valid_ = true;
  }
  // Target rows start at the bottom: v = 0 is the picture's lower edge.
  renderer.drawRect(renderer.device().renderTargetTexture(target_), AffineTransform::identity(),
                    area_, 0, 1, 1, 0, QuadColor{});
  return true;
}

}  // namespace engine::render
