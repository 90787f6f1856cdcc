// Checks the action factories apply to their parameters. Internal.
#pragma once

#include <cmath>

namespace engine::actions::detail {

template <class... Floats>
bool allFinite(Floats... values) {
  return (std::isfinite(values) && ...);
}

}  // namespace engine::actions::detail
