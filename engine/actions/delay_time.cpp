/*
 * Creates a timed action, or null when initWithDuration refuses the duration; reversing just
 * clones, since a wait is the same backwards.
 */
#include "engine/actions/delay_time.h"

namespace engine::actions {

std::unique_ptr<DelayTime> DelayTime::create(float duration) {
  auto action = std::make_unique<DelayTime>();
  if (!action->initWithDuration(duration)) return nullptr;
  return action;
}

std::unique_ptr<Action> DelayTime::clone() const { return create(duration()); }

std::unique_ptr<Action> DelayTime::reverse() const { return clone(); }

}  // namespace engine::actions
