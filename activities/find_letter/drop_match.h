// Whether a dragged letter is close enough to its target to snap in.
#pragma once

#include "engine/core/geometry.h"

namespace find_letter {

// Squares of 100 x 100 design units (times the layout units) with their
// lower-left corners at the two boxes' centres overlap or touch, edges
// included: the centres are at most 100 units apart on each axis. Both
// boxes in the same node space.
bool isOverTarget(const engine::Rect& letterBox, const engine::Rect& targetBox);

}  // namespace find_letter
