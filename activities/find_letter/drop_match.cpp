/*
 * Compares only the two boxes' centres, so the pictures' sizes do not change the snapping
 * distance.
 */
#include "activities/find_letter/drop_match.h"

#include "shell/layout.h"

namespace find_letter {
namespace {

engine::Rect squareAtCentre(const engine::Rect& box, engine::Size side) {
  return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2, side.width,
          side.height};
}

}  // namespace

bool isOverTarget(const engine::Rect& letterBox, const engine::Rect& targetBox) {
  const engine::Size side{100 * POSITION_X(), 100 * POSITION_Y()};
  // Centres 80 design units apart across and 60 up match; 101 across do not.
  return squareAtCentre(letterBox, side).intersectsRect(squareAtCentre(targetBox, side));
}

}  // namespace find_letter
