// What a recorded frame needs cleared before it is replayed over an area:
// the colour unless its first op there paints over every pixel, the
// stencil only where an op tests it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/frame_ops.h"

namespace engine::render {
namespace {

// The tests record quads into a FrameOpList and question it about a box of pixels, so no device or
// GL takes part. A QuadSpec's defaults describe a quad that can replace what lies under it, and
// the first test varies those defaults to see which changes make a clear necessary. frameOf begins
// the list and sends the specs through addQuad in order, which matters because the first op
// touching the box decides the answer.
constexpr int kSide = 100;

struct QuadSpec {
  float x0, y0, x1, y1;  // pixels
  bool opaqueTexture = true;
  uint8_t alpha = 255;
  BlendMode blend = BlendMode::premultiplied();
  float turn = 0;  // radians about the quad's centre
  StencilState stencil{};
  bool colorWrite = true;
};

void addQuad(FrameOpList& list, const QuadSpec& q) {
  DrawCommand state;
  state.texture = 1;
  state.blend = q.blend;
  state.stencil = q.stencil;
  state.colorWrite = q.colorWrite;
  state.projection = Mat4::ortho(kSide, kSide);
  const float cx = (q.x0 + q.x1) / 2, cy = (q.y0 + q.y1) / 2;
  const float c = std::cos(q.turn), s = std::sin(q.turn);
  const float corners[4][2] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
  Vertex quad[4];
  for (int i = 0; i < 4; ++i) {
    const float dx = corners[i][0] - cx, dy = corners[i][1] - cy;
    // Turns the corner about the centre. With turn 0 the sine is 0 and the cosine 1, so the
    // corners come back exactly: for 0.5 to 100 the centre is 50.25 and the offset -49.75, giving
    // 0.5 again.
    quad[i] = {cx + dx * c - dy * s, cy + dx * s + dy * c, 0, 0, 255, 255, 255, q.alpha};
  }
  // Opacity is passed as a flag; texture 1 is just a number here, with no pixels behind it.
  list.addQuad(state, 0, quad, q.opaqueTexture);
}

FrameOpList frameOf(const std::vector<QuadSpec>& quads) {
  FrameOpList list;
  list.begin(kSide, kSide);
  for (const QuadSpec& q : quads) addQuad(list, q);
  return list;
}

TEST(FrameClears, TheColourIsLeftOnlyWhereTheFirstOpPaintsOverAll) {
  const QuadSpec background{0, 0, 100, 100};
  const PixelBox inside{10, 10, 40, 40}, whole{0, 0, kSide, kSide};
  QuadSpec seeThrough = background;
  seeThrough.opaqueTexture = false;
  QuadSpec faded = background;
  faded.alpha = 254;
  QuadSpec additive = background;
  additive.blend = BlendMode::additive();
  QuadSpec turned = background;
  // About half a pixel at the corners: (0, 0) goes to roughly (0.50, -0.50). The inner box is
  // still covered, yet the expected answer is false, so turned quads do not count.
  turned.turn = 0.01f;
  QuadSpec clipped = background;
  clipped.stencil = {true, StencilFunc::kEqual, 1, 1, 0, StencilOp::kKeep};
  QuadSpec halfPixel{0.5f, 0.5f, 100, 100};  // leaves the edge pixels half covered
  QuadSpec unblended = background;
  // Source times one plus destination times zero: nothing of the old colour survives.
  unblended.blend = {BlendFactor::kOne, BlendFactor::kZero};
  const struct {
    const char* what;
    std::vector<QuadSpec> quads;
    PixelBox area;
    bool paintsOver;
  } cases[] = {
      {"an opaque background over the whole frame", {background}, whole, true},
      {"an opaque background over part of it", {background}, inside, true},
      {"drawn unblended", {unblended}, whole, true},
      {"a picture with transparent pixels", {seeThrough}, inside, false},
      {"a faded background", {faded}, inside, false},
      {"an additive one", {additive}, inside, false},
      {"a turned one", {turned}, inside, false},
      {"one the stencil clips", {clipped}, inside, false},
      {"one short of the area's edge pixels", {halfPixel}, whole, false},
      {"the same, away from that edge", {halfPixel}, inside, true},
      {"a small sprite drawn first", {{20, 20, 30, 30}, background}, inside, false},
      {"a small sprite elsewhere drawn first", {{60, 60, 70, 70}, background}, inside, true},
      {"nothing drawn", {}, inside, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frameOf(c.quads).paintsOver(c.area), c.paintsOver) << c.what;
  }
}

TEST(FrameClears, AColourClearPaintsOverAndAStencilClearDoesNot) {
  FrameOpList list = frameOf({});
  list.addStencilClear(1, 1);
  EXPECT_FALSE(list.paintsOver({0, 0, 10, 10}));
  // Even a fully transparent clear counts, because it replaces the colour rather than blending
  // with it. The stencil clear recorded before it does not get in the way.
  list.addColorClear(0, 0, 0, 0);
  EXPECT_TRUE(list.paintsOver({0, 0, 10, 10}));
}

TEST(FrameClears, TheStencilIsNeededOnlyWhereAnOpTestsIt) {
  QuadSpec shape{20, 20, 40, 40};
  shape.colorWrite = false;
  // kAlways passes whatever the stencil holds, so this quad writes the stencil without depending
  // on its earlier contents.
  shape.stencil = {true, StencilFunc::kAlways, 1, 0xff, 1, StencilOp::kReplace};
  QuadSpec content{20, 20, 40, 40};
  content.stencil = {true, StencilFunc::kEqual, 1, 1, 0, StencilOp::kKeep};
  const FrameOpList writesOnly = frameOf({{0, 0, 100, 100}, shape});
  EXPECT_FALSE(writesOnly.testsStencilIn({0, 0, kSide, kSide}));
  const FrameOpList clipped = frameOf({{0, 0, 100, 100}, shape, content});
  EXPECT_TRUE(clipped.testsStencilIn({0, 0, kSide, kSide}));
  // This box lies within the content quad, while the next one meets only the background, which has
  // no stencil test.
  EXPECT_TRUE(clipped.testsStencilIn({30, 30, 35, 35}));
  EXPECT_FALSE(clipped.testsStencilIn({60, 60, 90, 90}));
}

}  // namespace
}  // namespace engine::render
