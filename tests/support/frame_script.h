// A runner script written against the virtual clock, in whole frames as the
// runner counts them: at() waits until a time after the start, a tap takes
// one frame, every other command none.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "tests/support/headless_run.h"

namespace testing_support {

// A place with x and y in world design units.
template <class P>
concept PointLike = requires(const P& p) {
  double(p.x);
  double(p.y);
};

class FrameScript {
 public:
  // Waits until `t` seconds after the start, rounded to whole frames; a time
  // already passed adds nothing.
  FrameScript& at(double t) {
    const long target = std::lround(t / kFrame);
    if (target > frame_) text_ += "wait " + std::to_string(double(target - frame_) * kFrame) + "\n";
    frame_ = std::max(frame_, target);
    return *this;
  }
  FrameScript& wait(double seconds) { return at(now() + seconds); }
  // A tap at "X Y", as the runner reads it.
  FrameScript& tap(const std::string& place) {
    text_ += "tap " + place + "\n";
    ++frame_;
    return *this;
  }
  template <PointLike P>
  FrameScript& tap(const P& p) {
    char place[64];
    std::snprintf(place, sizeof place, "%.3f %.3f", double(p.x), double(p.y));
    return tap(std::string(place));
  }
  // Script lines as they are, counting the frames they take: waits, taps
  // and drags take time; dump, key, down, up and screenshot none.
  FrameScript& then(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string command;
      words >> command;
      double n[5] = {};
      if (command == "wait" && words >> n[0]) frame_ += std::lround(n[0] / kFrame);
      if (command == "tap") ++frame_;
      if (command == "drag" && words >> n[0] >> n[1] >> n[2] >> n[3] >> n[4]) {
        frame_ += std::max(1L, std::lround(n[4] / kFrame));
      }
    }
    text_ += lines;
    if (lines.empty() || lines.back() != '\n') text_ += "\n";
    return *this;
  }
  FrameScript& key(const std::string& key) { return then("key " + key); }
  FrameScript& dump() { return then("dump"); }
  FrameScript& screenshot(const std::string& name) { return then("screenshot " + name); }

  // When the next command happens, in seconds after the start.
  double now() const { return double(frame_) * kFrame; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  long frame_ = 0;
};

// A dump at the time `t` of each case (seconds after the start, in
// order), reached by plain waits, not rounded to frames.
template <class Cases>
std::string dumpAtEachTime(const Cases& cases) {
  std::string script;
  double now = 0;
  for (const auto& c : cases) {
    script += "wait " + std::to_string(c.t - now) + "\ndump\n";
    now = c.t;
  }
  return script;
}

}  // namespace testing_support
