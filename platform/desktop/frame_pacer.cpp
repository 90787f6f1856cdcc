#include "platform/desktop/frame_pacer.h"

#include <algorithm>

namespace platform::desktop {

double FramePacer::displayInterval(int refreshRate) {
  return 1.0 / double(refreshRate > 0 ? refreshRate : 60);
}

void FramePacer::setInterval(double seconds) {
  if (seconds > 0) interval_ = seconds;
}

double FramePacer::framePresented(double now) {
  // The first frame counts as started one interval ago: no sleep before the second.
  if (!started_) frameStart_ = now - interval_;
  started_ = true;
  // The planned start moves on by the interval, not the moment a sleep
  // really ended, so that oversleeping does not slow the pace down and
  // swaps that wait for the display stay in step with it.
  double next = frameStart_ + interval_;
  if (next < now - interval_) next = now;  // a stall: start afresh, no burst to catch up
  frameStart_ = next;
  return std::max(0.0, next - now);
}

}  // namespace platform::desktop
