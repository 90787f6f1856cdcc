/*
 * Turns frame times into progress for update(): intervals accumulate time and scale it by their
 * duration, instants jump straight to 1.
 */
#include "engine/core/action.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
  if (!std::isfinite(duration) || duration < 0) return false;
  duration_ = duration;
  elapsed_ = 0;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeTolerance >= duration_; }

void ActionInterval::step(float dt) {
  addElapsed(dt);
  // Avoids dividing zero by zero; a zero-length action completes on its first step.
  if (duration_ <= 0) {
    update(1);
    return;
  }
  double t = elapsed_ / duration_;
  // Same test as isDone(), so the finishing step applies exactly 1: 0.9999995 of 1 second counts
  // as complete.
  if (elapsed_ + kTimeTolerance >= duration_) t = 1;
  update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float dt) {
  (void)dt;
  update(1);
  done_ = true;
}

}  // namespace engine
