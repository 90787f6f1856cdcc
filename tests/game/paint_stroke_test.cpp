/*
 * Checks how a stroke is cut into dots, first as bare geometry and then painted into a canvas. The
 * first two tests gather the points handed to a callback and compare their number and places. The
 * last one builds a paint area on a layer and reads the canvas's counters after painting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "activities/tracing/paint_area.h"
#include "engine/core/director.h"
#include "engine/render/renderer.h"

namespace {

std::vector<engine::Vec2> strokeDots(engine::Vec2 current, engine::Vec2 previous) {
  std::vector<engine::Vec2> dots;
  tracing::forEachStrokeDot(current, previous, [&](engine::Vec2 at) { dots.push_back(at); });
  return dots;
}

TEST(PaintStroke, StampsOneDotPerUnitFromTheCurrentPointBack) {
  struct Case {
    engine::Vec2 current, previous;
    size_t dots;
  };
  // The count is the distance rounded up: 10.5 units give 11 dots, 0.25 gives 1, and the 30 by 40
  // diagonal, 50 units long, gives 50.
  const Case cases[] = {
      {{100, 100}, {110.5f, 100}, 11},  // 10.5 units
      {{100, 100}, {100, 100}, 0},     {{100, 100}, {103, 100}, 3},
      {{50, 50}, {50, 50.25f}, 1},     {{0, 0}, {30, 40}, 50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(strokeDots(c.current, c.previous).size(), c.dots)
        << c.current.x << "," << c.current.y << " -> " << c.previous.x << "," << c.previous.y;
  }
}

TEST(PaintStroke, DotsLieOneUnitApartAndSkipThePreviousPoint) {
  const auto dots = strokeDots({10, 20}, {10, 23});
  ASSERT_EQ(dots.size(), 3u);
  // From y 20 towards 23 the dots fall on 20, 21 and 22, so 23 itself gets none.
  for (size_t i = 0; i < dots.size(); ++i) {
    EXPECT_FLOAT_EQ(dots[i].x, 10);
    EXPECT_FLOAT_EQ(dots[i].y, 20 + float(i));
  }
}

// The whole stroke goes into the canvas between one begin and one end, in
// one batch (counted on the renderer's null device).
TEST(PaintStroke, AStrokeIsOneBatchIntoTheCanvas) {
  engine::Director::reset();
  engine::render::Renderer renderer;
  engine::render::Renderer::setCurrent(&renderer);
  auto layer = std::make_unique<engine::Layer>();
  layer->init();
  tracing::PaintArea area;
  area.build(*layer, 1, engine::render::Sprite::create("p1_bg.png"),
             engine::render::Sprite::create("p1_bg_crop.png"));
  EXPECT_EQ(area.paintStroke({0, 0}, {0, 1000}), 1000);
  EXPECT_EQ(area.canvas()->lastPassNodeCount(), 1000);
  EXPECT_EQ(area.canvas()->lastPassDrawCalls(), 1);
  EXPECT_EQ(area.paintStroke({5, 5}, {5, 5}), 0);
  layer.reset();
  engine::Director::destroy();
}

}  // namespace
