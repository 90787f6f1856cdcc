// What changed on the screen between two frames' op lists: the ops that
// are not in their longest common run of identical ops (removed, changed,
// added) cover the damage. Outside it, every pixel is drawn by the same ops
// in the same order in both frames, so it keeps its colour. A stencil clear
// reaches the pixels of the ops that test its bits before they are cleared
// again, not its whole box.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/frame_ops.h"

namespace engine::render {

struct FrameDamage {
  bool whole = false;           // the whole screen (rects is then empty)
  std::vector<PixelBox> rects;  // disjoint
  int64_t area() const;
};

// The damage between the frame `before` and the frame `now` (same size).
FrameDamage damageBetween(const FrameOpList& before, const FrameOpList& now);

// Adds a box to a few disjoint rectangles: overlapping ones, or ones whose
// union costs little more than both, are merged; at most kMaxDamageRects.
constexpr int kMaxDamageRects = 32;
void addDamage(std::vector<PixelBox>& rects, const PixelBox& box);

}  // namespace engine::render
