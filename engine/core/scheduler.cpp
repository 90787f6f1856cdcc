/*
 * Keeps one-shot timers in a flat vector and fires the due ones in update. Cancelling only marks a
 * timer; marked ones are erased when no update is walking the vector, so its indices hold while
 * call-backs schedule or cancel.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
constexpr double kTimeTolerance = 1e-6;
}

void Scheduler::scheduleOnce(Node* target, Callback callback, float delay, bool paused) {
  timers_.push_back(
      {target, std::move(callback), std::max(0.0, double(delay)), 0.0, paused, false, inFrame_});
}

void Scheduler::unscheduleAllForTarget(Node* target) {
  for (auto& timer : timers_) {
    if (timer.target == target) timer.cancelled = true;
  }
  if (!updating_) std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Scheduler::pauseTarget(Node* target) {
  for (auto& timer : timers_) {
    if (timer.target == target) timer.paused = true;
  }
}

void Scheduler::resumeTarget(Node* target) {
  for (auto& timer : timers_) {
    if (timer.target == target) timer.paused = false;
  }
}

void Scheduler::update(float dt) {
  updating_ = true;
  inFrame_ = true;
  // Timers may be appended while call-backs run; index access stays valid.
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].cancelled || timers_[i].paused || timers_[i].fresh) continue;
    timers_[i].remaining -= dt;
    timers_[i].elapsed += dt;
    if (timers_[i].remaining > kTimeTolerance) continue;
    timers_[i].cancelled = true;
    // Moved out first: a call-back that schedules may reallocate timers_ and shift the function
    // while it runs.
    Callback callback = std::move(timers_[i].callback);
    const float elapsed = static_cast<float>(timers_[i].elapsed);
    callback(elapsed);
  }
  updating_ = false;
  inFrame_ = false;
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
  // Timers added by call-backs in the loop above were skipped as fresh; from the next update they
  // count.
  for (auto& timer : timers_) timer.fresh = false;
}

}  // namespace engine
