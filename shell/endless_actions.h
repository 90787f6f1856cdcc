// Actions that last as long as their screen: the endless repeat, and the
// crossing of a cloud that drifts over the sky again and again.
#pragma once

#include <limits>
#include <memory>

#include "engine/actions/repeat.h"
#include "engine/actions/sequence.h"
#include "engine/core/geometry.h"

namespace shell {

// The repeat count of an animation that lasts as long as its screen:
// practically for ever, and still a finite action, so that an opening and
// its loop make one sequence, one running action on the node.
inline constexpr unsigned kEndless = std::numeric_limits<unsigned>::max();

// `loop`, repeated kEndless times.
std::unique_ptr<engine::actions::Repeat> endlessly(std::unique_ptr<engine::FiniteTimeAction> loop);

// Where a cloud's rest falls in its crossing.
enum class CloudRest { kAfterCrossing, kBeforeCrossing };

// One crossing of a cloud: a move (linear, through an ease-out of rate 1)
// over `seconds` to `distance` design units right of `start`, then at once
// back to `resetX` at the same height, and a rest of `restSeconds`. The
// move's end is fixed when the action is built, so when it repeats only the
// first crossing starts from `start`.
std::unique_ptr<engine::actions::Sequence> cloudCrossing(engine::Vec2 start, float distance,
                                                         float seconds, float resetX,
                                                         float restSeconds, CloudRest rest);

}  // namespace shell
