// Keeps what a subtree drew in a render target while the subtree stays as
// it was, and draws that picture in one quad instead of drawing the subtree
// again: for clipping nodes, whose stencil passes and content fill the
// screen several times over. The picture sits on the screen's own pixel
// grid and is blended with the same premultiplied "over" as the subtree's
// own draws, so it looks the same as drawing the subtree. A subtree is only
// cached once it has stayed the same for a frame (so a moving one is not
// drawn twice), and only where the renderer draws on the screen's pixel
// grid (not inside a canvas pass or another cache). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/geometry.h"
#include "engine/render/device.h"

namespace engine {
class Node;
}

namespace engine::render {

class Renderer;

// Appends to `key` everything that decides how `node` and its subtree
// draw, placed under `parentToWorld`, and widens `bounds` (world units) by
// what they cover. False when something in it cannot be cached (its
// drawing changes by itself, or blends otherwise than "over").
bool appendSubtreeKey(const Node& node, const AffineTransform& parentToWorld, std::string& key,
                      Rect& bounds, bool& hasBounds);

class SubtreeCache {
 public:
  SubtreeCache() = default;
  ~SubtreeCache();
  SubtreeCache(const SubtreeCache&) = delete;
  SubtreeCache& operator=(const SubtreeCache&) = delete;

  // Draws the subtree whose state is `key` and which covers `bounds` (world
  // units): from the kept picture when the key is the one kept, else by
  // calling `draw` into a new picture once the key has held for a frame.
  // False when the caller must draw the subtree itself (the key is new,
  // the renderer is not on the screen's grid, or no target can be made).
  bool draw(Renderer& renderer, const std::string& key, const Rect& bounds,
            const std::function<void()>& drawSubtree);

  // Whether a picture is kept now (for tests).
  bool holdsPicture() const { return valid_; }

 private:
  void release();

  uint64_t rendererSerial_ = 0;
  RenderTargetId target_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  std::string keptKey_;
  std::string lastKey_;
  bool valid_ = false;
  Rect area_;  // world units the picture covers
};

}  // namespace engine::render
