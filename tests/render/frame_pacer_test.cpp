// The window's frame pacing on a simulated clock: swaps that wait for the
// display, swaps that return at once, oversleeping and stalls.
#include "platform/desktop/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::desktop {
namespace {

struct Paced {
  std::vector<double> starts;  // when each frame began
  double slept = 0;
};

// Frames of `work` seconds each (a swap that waits for the display takes
// the rest of its refresh interval); each sleep lasts `oversleep` longer
// than asked; frame `stallAt` takes `stall` seconds more.
Paced simulate(double interval, int frames, double work, double vsync = 0, double oversleep = 0,
               int stallAt = -1, double stall = 0) {
  FramePacer pacer;
  pacer.setInterval(interval);
  Paced run;
  double t = 0;
  for (int i = 0; i < frames; ++i) {
    run.starts.push_back(t);
    t += work + (i == stallAt ? stall : 0);
    if (vsync > 0) t = (std::floor(t / vsync + 1e-9) + 1) * vsync;  // the swap waits
    const double sleep = pacer.framePresented(t);
    EXPECT_GE(sleep, 0);
    run.slept += sleep;
    if (sleep > 0) t += sleep + oversleep;
  }
  return run;
}

double shortestGap(const Paced& run, size_t from = 1) {
  double gap = 1e9;
  for (size_t i = from; i < run.starts.size(); ++i) {
    gap = std::min(gap, run.starts[i] - run.starts[i - 1]);
  }
  return gap;
}

TEST(FramePacer, SwapsThatWaitForTheDisplayNeverSleep) {
  const Paced run = simulate(1.0 / 60, 600, 0.004, 1.0 / 60);
  EXPECT_LT(run.slept, 1e-6);
  EXPECT_NEAR(run.starts.back(), 599.0 / 60, 1e-6) << "every refresh drawn";
}

TEST(FramePacer, SwapsThatReturnAtOnceSleepOutTheInterval) {
  struct Case {
    const char* name;
    double interval, work, oversleep;
  };
  const Case cases[] = {
      {"60 Hz, light frames", 1.0 / 60, 0.002, 0},
      {"60 Hz, oversleeping by 1 ms", 1.0 / 60, 0.002, 0.001},
      {"144 Hz display", 1.0 / 144, 0.001, 0},
  };
  for (const Case& c : cases) {
    const Paced run = simulate(c.interval, 601, c.work, 0, c.oversleep);
    // The second frame follows the first at once; from there on 599
    // intervals, no fewer (an oversleep is made up by the next, shorter
    // sleep, so the pace holds).
    EXPECT_NEAR(run.starts.back() - run.starts[1], 599 * c.interval, c.oversleep + 1e-6) << c.name;
    if (c.oversleep == 0) {
      EXPECT_GE(shortestGap(run, 2), c.interval - 1e-9) << c.name;
    }
  }
}

TEST(FramePacer, AfterAStallThePaceStartsAfreshWithoutABurst) {
  const Paced run = simulate(1.0 / 60, 100, 0.002, 0, 0, 50, 0.5);
  EXPECT_GE(shortestGap(run, 2), 1.0 / 60 - 1e-9);
}

TEST(FramePacer, TheDisplaysRateOr60WhenUnknown) {
  EXPECT_DOUBLE_EQ(FramePacer::displayInterval(0), 1.0 / 60);
  EXPECT_DOUBLE_EQ(FramePacer::displayInterval(144), 1.0 / 144);
  EXPECT_DOUBLE_EQ(FramePacer::displayInterval(-5), 1.0 / 60);
}

}  // namespace
}  // namespace platform::desktop
