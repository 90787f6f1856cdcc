// Paces the window's frames by the time they really take, whatever the swap
// interval claims: where swaps wait for the display this never sleeps; where
// they return at once (a driver that accepts a swap interval and ignores it,
// a remote or virtual display) it sleeps out the rest of the interval.
// Times are seconds on a steady clock; no clock of its own, so tests feed it.
#pragma once

namespace platform::desktop {

class FramePacer {
 public:
  // The display's refresh rate in Hz, 0 when unknown (then 60 is assumed).
  static double displayInterval(int refreshRate);

  // The shortest time between two frames' starts, seconds (> 0).
  void setInterval(double seconds);
  double interval() const { return interval_; }

  // A frame has been presented at `now`. Returns how long to sleep before
  // the next frame starts (0: start it at once). Frames never start closer
  // than the interval on average; after a stall the pace starts afresh
  // rather than catching up with a burst.
  double framePresented(double now);
  // The run paused (a hidden window): the next frame starts afresh.
  void restart() { started_ = false; }

 private:
  double interval_ = 1.0 / 60;
  double frameStart_ = 0;  // the planned start of the frame being drawn
  bool started_ = false;
};

}  // namespace platform::desktop
