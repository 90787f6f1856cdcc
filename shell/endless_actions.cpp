/*
 * Builds the looping animations: one cloud crossing is a finite sequence, and endlessly wraps such
 * a loop in a repeat.
 */
#include "shell/endless_actions.h"

#include "engine/actions/actions.h"

namespace shell {

using engine::actions::DelayTime;
using engine::actions::EaseOut;
using engine::actions::MoveTo;

std::unique_ptr<engine::actions::Repeat> endlessly(std::unique_ptr<engine::FiniteTimeAction> loop) {
  return engine::actions::Repeat::create(std::move(loop), kEndless);
}

std::unique_ptr<engine::actions::Sequence> cloudCrossing(engine::Vec2 start, float distance,
                                                         float seconds, float resetX,
                                                         float restSeconds, CloudRest rest) {
  // MoveTo has an absolute end. With start.x 100, distance 1200 and resetX -200, the first
  // crossing covers 1200 units and every repeat 1500 in the same time, so repeats drift faster.
  auto drift = EaseOut::create(MoveTo::create(seconds, {start.x + distance, start.y}), 1);
  // Zero duration makes this a jump, not a visible slide back.
  auto reset = MoveTo::create(0, {resetX, start.y});
  if (rest == CloudRest::kBeforeCrossing) {
    return engine::actions::Sequence::create(DelayTime::create(restSeconds), std::move(drift),
                                             std::move(reset));
  }
  return engine::actions::Sequence::create(std::move(drift), std::move(reset),
                                           DelayTime::create(restSeconds));
}

}  // namespace shell
