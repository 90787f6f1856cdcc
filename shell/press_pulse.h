// The pulse that answers a tap on a picture or a control: a quick shrink
// or swell about the mean unit and back.
#pragma once

#include <functional>
#include <memory>

#include "engine/actions/sequence.h"

namespace shell {

// To `peakFactor` times the mean unit in 0.15 s, back in 0.15 s, then
// `holdSeconds` of rest and `then` (each only if given).
std::unique_ptr<engine::actions::Sequence> pressPulse(float peakFactor, float holdSeconds = 0,
                                                      std::function<void()> then = {});

}  // namespace shell
