/*
 * Keeps one deadline on a clock that moves by one frame for each unpaused step, and records a
 * fault when input is still off after it. Both entry points run the same check; a frame moves the
 * clock first, an input command does not. Input seen on clears the off state, so the next off
 * period gets a new deadline, while the longest transition is remembered and widens later graces.
 */
#include "platform/hardening/input_watch.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/transition.h"
#include "platform/headless/runner.h"

namespace platform::hardening {

using namespace platform::headless;  // the runner's commands, trace and frame
namespace {

// Virtual time is a sum of frames; keep float rounding from failing a
// deadline met to the frame.
constexpr double kSlack = kFrameSeconds / 4;

std::string describe(double seconds, double since, const char* what) {
  char text[200];
  std::snprintf(text, sizeof text, "input has been off for %.3f s (since t=%.3f s of running) %s",
                seconds, since, what);
  return text;
}

}  // namespace

void InputWatch::afterFrame() {
  if (!engine::Director::instance().isPaused()) active_ += kFrameSeconds;
  evaluate();
}

void InputWatch::evaluate() {
  if (!fault_.empty()) return;
  engine::Director& director = engine::Director::instance();
  if (director.isInputEnabled()) {
    offSince_.reset();
    transition_ = nullptr;
    return;
  }
  if (!offSince_) {
    offSince_ = active_;
    // With no transition seen yet, input going off at 5 s must be back by 6 s plus one frame.
    deadline_ = active_ + std::max(kMinGraceSeconds, longestTransition_) + kFrameSeconds;
  }
  if (director.isInTransition()) {
    const auto* running = static_cast<const engine::TransitionScene*>(director.getRunningScene());
    if (running != transition_) {
      transition_ = running;
      longestTransition_ = std::max(longestTransition_, double(running->duration()));
      // A transition may be part way through when first seen: one of 2 s at progress 0.25 leaves
      // 1.5 s plus one frame. This replaces the grace deadline.
      deadline_ = active_ + running->duration() * (1 - running->progress()) + kFrameSeconds;
    }
  }
  if (active_ > deadline_ + kSlack) {
    fault_ = describe(active_ - *offSince_, *offSince_,
                      transition_ ? "and stayed off after its transition ended"
                                  : "with no transition to switch it on again");
  }
}

}  // namespace platform::hardening
