// The damage between two frames' op lists, without GL: which pixels a
// change reaches, for quads that move, appear or change state, and for
// stencil clears.
#include "engine/render/frame_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine::render {
namespace {

// Frames and projection use the same side, so one coordinate unit is one pixel.
constexpr int kSide = 100;

// A quad of the texture covering [x, x + w) x [y, y + h) in pixels; its
// box is a pixel or two wider on each side.
struct Quad {
  int x, y, w, h;
  // The cases fill these fields by position: a fifth number is the texture, followed by the
  // stencil state and colorWrite.
  TextureId texture = 1;
  StencilState stencil{};
  bool colorWrite = true;
};

struct Clear {
  uint8_t value, mask;
};

// A frame as a list of quads and stencil clears.
using Step = std::function<void(FrameOpList&)>;

// The quad is captured by value, so one Step can be replayed into several lists, as the shared
// background is for the before and now frames.
Step quad(Quad q) {
  return [q](FrameOpList& list) {
    DrawCommand state;
    state.texture = q.texture;
    state.stencil = q.stencil;
    state.colorWrite = q.colorWrite;
    state.projection = Mat4::ortho(kSide, kSide);
    const auto x0 = float(q.x), y0 = float(q.y), x1 = float(q.x + q.w), y1 = float(q.y + q.h);
    const Vertex corners[4] = {{x0, y0, 0, 1, 255, 255, 255, 255},
                               {x1, y0, 1, 1, 255, 255, 255, 255},
                               {x1, y1, 1, 0, 255, 255, 255, 255},
                               {x0, y1, 0, 0, 255, 255, 255, 255}};
    list.addQuad(state, 0, corners);
  };
}

Step clear(Clear c) {
  return [c](FrameOpList& list) { list.addStencilClear(c.value, c.mask); };
}

// The side argument changes only the size given to begin(). The projection stays at kSide, so a
// frame of side 80 differs from the default in its size and not in its quads.
FrameOpList frame(const std::vector<Step>& steps, int side = kSide) {
  FrameOpList list;
  list.begin(side, side);
  list.useProjection(Mat4::ortho(kSide, kSide));
  for (const Step& step : steps) step(list);
  return list;
}

// Adds up the box's overlap with each rectangle and compares it with the box's area. A 5 by 5 box
// split 3 and 2 columns between two rectangles gives 15 + 10 = 25. If rectangles overlapped,
// shared pixels would count twice and could hide a gap. A rectangle that misses the box gives
// crossed edges, which area() has to count as 0.
bool covers(const FrameDamage& damage, const PixelBox& box) {
  if (damage.whole) return true;
  // Every pixel of the box in some rectangle (they are disjoint).
  int64_t inside = 0;
  for (const PixelBox& r : damage.rects) {
    const PixelBox overlap{std::max(r.x0, box.x0), std::max(r.y0, box.y0), std::min(r.x1, box.x1),
                           std::min(r.y1, box.y1)};
    inside += overlap.area();
  }
  return inside == box.area();
}

// Cases pair this with colorWrite false, so that quad changes the stencil and no colour.
const StencilState kWritesBit0{true, StencilFunc::kAlways, 1, 0xff, 1, StencilOp::kReplace};
// Passes where the bit is 1 and leaves the stencil alone, so flipping the clear between 0 and 1
// decides whether such a quad is drawn.
const StencilState kTestsBit0{true, StencilFunc::kEqual, 1, 1, 0, StencilOp::kKeep};

TEST(FrameDamage, ReachesWhatChangedAndNoMore) {
  const Step background = quad({0, 0, 100, 100});
  // The area limits allow three extra pixels per side length for the wider quad boxes: 5 becomes
  // 8, 10 becomes 13 and 20 becomes 23. In the case with a new quad in the middle, the limit of 64
  // holds only if the later, unchanged quad is still matched with itself although its place in the
  // list moved by one. In the last case the second clear sets the bit back to 0 before anything
  // tests it, so both frames look the same.
  const struct {
    const char* name;
    std::vector<Step> before, now;
    std::vector<PixelBox> covered;  // must be in the damage
    int64_t maxArea;                // the damage is no larger
  } cases[] = {
      {"nothing changes",
       {background, quad({10, 10, 5, 5})},
       {background, quad({10, 10, 5, 5})},
       {},
       0},
      {"a quad moves",
       {background, quad({10, 10, 5, 5}), quad({60, 60, 5, 5})},
       {background, quad({20, 10, 5, 5}), quad({60, 60, 5, 5})},
       {{10, 10, 15, 15}, {20, 10, 25, 15}},
       2 * 8 * 8 + 64 * 64},
      {"a quad appears in the middle",
       {background, quad({10, 10, 5, 5}), quad({60, 60, 5, 5})},
       {background, quad({10, 10, 5, 5}), quad({40, 40, 5, 5}), quad({60, 60, 5, 5})},
       {{40, 40, 45, 45}},
       8 * 8},
      {"a quad changes texture",
       {background, quad({30, 30, 10, 10})},
       {background, quad({30, 30, 10, 10, 2})},
       {{30, 30, 40, 40}},
       13 * 13},
      {"the stencil clear flips: what tests the bit changes, not the rest",
       {background, clear({0, 1}), quad({10, 10, 10, 10, 1, kWritesBit0, false}),
        quad({50, 50, 20, 20, 1, kTestsBit0})},
       {background, clear({1, 1}), quad({10, 10, 10, 10, 1, kWritesBit0, false}),
        quad({50, 50, 20, 20, 1, kTestsBit0})},
       {{50, 50, 70, 70}},
       23 * 23},
      {"a reset of the bit ends the clear's reach",
       {background, clear({0, 1}), clear({0, 1}), quad({50, 50, 20, 20, 1, kTestsBit0})},
       {background, clear({1, 1}), clear({0, 1}), quad({50, 50, 20, 20, 1, kTestsBit0})},
       {},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameDamage damage = damageBetween(frame(c.before), frame(c.now));
    // This has to be checked separately, because covers() accepts any box when the damage is
    // whole.
    EXPECT_FALSE(damage.whole);
    for (const PixelBox& box : c.covered) {
      EXPECT_TRUE(covers(damage, box)) << box.x0 << "," << box.y0;
    }
    EXPECT_LE(damage.area(), c.maxArea);
  }
}

TEST(FrameDamage, ManyChangesStillCoverEveryOne) {
  std::vector<Step> before{quad({0, 0, 100, 100})}, now{quad({0, 0, 100, 100})};
  std::vector<PixelBox> moved;
  // The positions repeat after 90 steps, so quads also lie on top of each other. The largest x is
  // 89, which keeps the moved quads, ending at 93, inside the frame.
  for (int i = 0; i < 300; ++i) {
    const int x = (i * 7) % 90, y = (i * 13) % 90;
    before.push_back(quad({x, y, 3, 3}));
    now.push_back(quad({x + 1, y, 3, 3}));
    moved.push_back({x + 1, y, x + 4, y + 3});
  }
  const FrameDamage damage = damageBetween(frame(before), frame(now));
  // The limit on rectangles must not cost coverage: each moved quad's new place is checked below.
  EXPECT_LE(damage.rects.size(), size_t(kMaxDamageRects));
  for (const PixelBox& box : moved) EXPECT_TRUE(covers(damage, box));
}

TEST(FrameDamage, ASizeChangeOrAColourClearIsWhole) {
  const Step background = quad({0, 0, 100, 100});
  // Both frames have the same steps, so only the size can cause the whole-frame answer.
  EXPECT_TRUE(damageBetween(frame({background}), frame({background}, 80)).whole);
  const Step colourClear = [](FrameOpList& list) { list.addColorClear(0, 0, 0, 0); };
  EXPECT_TRUE(damageBetween(frame({background}), frame({background, colourClear})).whole);
}

TEST(FrameDamage, RectanglesStayFewAndDisjoint) {
  std::vector<PixelBox> rects;
  // The boxes are 9 by 9 and wrap round a 900 by 700 area; i = 25, for example, gives x = 925 %
  // 900 = 25 and y = 1325 % 700 = 625.
  for (int i = 0; i < 200; ++i)
    addDamage(rects, {i * 37 % 900, i * 53 % 700, i * 37 % 900 + 9, i * 53 % 700 + 9});
  EXPECT_LE(rects.size(), size_t(kMaxDamageRects));
  for (size_t i = 0; i < rects.size(); ++i) {
    // covers() depends on this when it sums overlaps.
    for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].intersects(rects[j]));
  }
}

}  // namespace
}  // namespace engine::render
