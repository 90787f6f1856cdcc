// The activities' forgiving hit test for a box a child taps: the touch
// counts when a small square at the finger meets a larger one at the box.
#pragma once

#include "engine/core/geometry.h"
#include "shell/layout.h"

namespace shell {

// A 100-unit square from `touch` meets a 200-unit square from `boxCentre`;
// both squares grow up and to the right of their points.
inline bool touchSquareMeetsBox(engine::Vec2 touch, engine::Vec2 boxCentre) {
  const engine::Rect touchSquare{touch.x, touch.y, 100 * POSITION_X(), 100 * POSITION_Y()};
  const engine::Rect boxSquare{boxCentre.x, boxCentre.y, 200 * POSITION_X(), 200 * POSITION_Y()};
  return touchSquare.intersectsRect(boxSquare);
}

}  // namespace shell
