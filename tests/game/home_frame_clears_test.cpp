// What the home screen's frames ask the device to clear, with the window's
// damage redraw on and the device taken for one that draws: its background
// is an opaque picture over the whole window, so no frame needs more than
// one colour clear, and nothing on it tests the stencil, so a stencil clear
// is wasted fill.
#include <gtest/gtest.h>

#include "engine/render/null_device.h"
#include "tests/game/front_screens_fixture.h"
#include "tests/support/in_process_run.h"

namespace {

using namespace front_screens;

TEST(HomeFrameClears, AtMostOneColourClearAFrameAndNoUntestedStencilClear) {
  engine::render::NullDevice device(true);
  platform::headless::HeadlessOptions options;
  options.device = &device;
  options.redrawsOnlyDamage = true;
  AppDelegate::StartScreen start;
  start.name = "Main_screen";
  // The opening, then the screen at rest with its clouds and sparkles.
  const RunResult run = testing_support::runInProcess(Script().wait(6).text(), start, options);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(run.ofKind("asset_missing").empty());

  const engine::render::NullDevice::Clears& clears = device.clears();
  EXPECT_GE(clears.frames, 6u * 60);
  EXPECT_GT(device.drawCalls(), clears.frames);
  EXPECT_LE(clears.mostColorInAFrame, 1u);
  EXPECT_EQ(clears.untestedStencil, 0u);
  EXPECT_EQ(clears.stencil, 0u);
}

}  // namespace
