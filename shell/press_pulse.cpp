/*
 * Builds the tap pulse as one sequence, so the hold and the callback wait for the scaling to
 * finish. With a peak of 0.8 and a mean unit of 1, the scale goes to 0.8 and back to 1, and `then`
 * runs after 0.3 s plus the hold.
 */
#include "shell/press_pulse.h"

#include "engine/actions/actions.h"
#include "shell/layout.h"

namespace shell {

using engine::actions::ScaleTo;

std::unique_ptr<engine::actions::Sequence> pressPulse(float peakFactor, float holdSeconds,
                                                      std::function<void()> then) {
  const float mean = meanUnit();
  engine::actions::ActionList steps = engine::actions::makeActionList(
      ScaleTo::create(0.15f, peakFactor * mean), ScaleTo::create(0.15f, mean));
  if (holdSeconds > 0) steps.push_back(engine::actions::DelayTime::create(holdSeconds));
  if (then) steps.push_back(engine::actions::CallFunc::create(std::move(then)));
  return engine::actions::Sequence::create(std::move(steps));
}

}  // namespace shell
