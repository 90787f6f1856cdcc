// The device's errors, asked for at the end of each frame or of every n-th:
// each one found is counted once, whether the frame was drawn or skipped.
#include <gtest/gtest.h>

#include "engine/core/geometry.h"
#include "engine/render/renderer.h"
#include "recording_device.h"

namespace engine::render {
namespace {
using testing::RecordingDevice;

TEST(DeviceErrors, AreAskedForEveryFrameOrEveryNthAndCountedOnce) {
  const struct {
    int interval;
    int checksAfterFiveFrames;
  } cases[] = {{1, 5}, {0, 5}, {2, 2}, {5, 1}, {60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval));
    RecordingDevice device;
    Renderer renderer{device};
    renderer.setErrorCheckInterval(c.interval);
    device.pendingErrors = "0x0502";
    for (int frame = 0; frame < 5; ++frame) {
      if (frame % 2) {
        renderer.beginFrame({64, 64});
        renderer.endFrame();
      } else {
        renderer.skipFrame();
      }
    }
    EXPECT_EQ(device.errorChecks, c.checksAfterFiveFrames);
    EXPECT_EQ(renderer.errorCount(), c.checksAfterFiveFrames > 0 ? 1 : 0);
    EXPECT_EQ(device.pendingErrors.empty(), c.checksAfterFiveFrames > 0) << "an error was lost";
  }
}

}  // namespace
}  // namespace engine::render
