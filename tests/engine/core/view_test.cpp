// The view's viewport and its conversions: the whole window by default, a
// centred band of the narrowest shape in narrower windows.
#include "engine/core/view.h"

#include <gtest/gtest.h>

namespace {

using engine::PixelRect;
using engine::Size;
using engine::Vec2;
using engine::View;

TEST(View, NarrowWindowsGetACentredBandOfTheNarrowestShape) {
  struct Case {
    Size window;
    float narrowest;
    PixelRect viewport;
  };
  const Case cases[] = {
      {{1024, 768}, 4.0f / 3, {0, 0, 1024, 768}},
      {{2560, 1080}, 4.0f / 3, {0, 0, 2560, 1080}},  // wider: exact fit, stretched
      {{768, 1024}, 4.0f / 3, {0, 224, 768, 576}},
      {{900, 900}, 4.0f / 3, {0, 112, 900, 675}},
      {{1000, 801}, 4.0f / 3, {0, 25, 1000, 750}},  // the odd pixel goes below
      {{768, 1024}, 0, {0, 0, 768, 1024}},          // no narrowest shape asked
      {{0, 0}, 4.0f / 3, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    View view("test", c.window);
    view.setNarrowestAspect(c.narrowest);
    EXPECT_EQ(view.getViewport(), c.viewport) << c.window.width << "x" << c.window.height;
    EXPECT_EQ(view.getFrameSize(), (Size{float(c.viewport.width), float(c.viewport.height)}));
  }
}

TEST(View, ResizingRefitsTheViewport) {
  View view("test", {1024, 768});
  view.setNarrowestAspect(4.0f / 3);
  view.setWindowSize({600, 800});
  EXPECT_EQ(view.getViewport(), (PixelRect{0, 175, 600, 450}));
  view.setWindowSize({800, 600});
  EXPECT_EQ(view.getViewport(), (PixelRect{0, 0, 800, 600}));
}

TEST(View, PointsMapThroughTheBandAndBack) {
  View view("test", {768, 1024});
  view.setNarrowestAspect(4.0f / 3);
  view.setDesignResolutionSize(1024, 768);
  struct Case {
    Vec2 window, world;
  };
  const Case cases[] = {
      {{0, 224}, {0, 768}},           // the band's top-left is the design's top-left
      {{768, 800}, {1024, 0}},        // its bottom-right the design's bottom-right
      {{384, 512}, {512, 384}},       // the middles meet
      {{384, 100}, {512, 933.333f}},  // the upper empty band lies above the design
  };
  for (const Case& c : cases) {
    const Vec2 world = view.windowToWorld(c.window);
    EXPECT_NEAR(world.x, c.world.x, 1e-3) << c.window.x << "," << c.window.y;
    EXPECT_NEAR(world.y, c.world.y, 1e-3) << c.window.x << "," << c.window.y;
    const Vec2 back = view.worldToWindow(c.world);
    EXPECT_NEAR(back.x, c.window.x, 1e-3);
    EXPECT_NEAR(back.y, c.window.y, 1e-3);
  }
  EXPECT_TRUE(view.getViewport().contains({384, 224}));
  EXPECT_FALSE(view.getViewport().contains({384, 223}));
  EXPECT_FALSE(view.getViewport().contains({384, 801}));
}

}  // namespace
