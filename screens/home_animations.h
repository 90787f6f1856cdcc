// The home screen's animations: the opening moves of its decorations, title
// and buttons and the loops they run for ever after. Each function builds
// one action from the node's place at creation, in layout units computed
// at the call. Random waits are drawn when the action is built.
#pragma once

#include <memory>
#include <string>

#include "engine/core/action.h"
#include "engine/core/geometry.h"
#include "engine/render/sprite.h"

namespace home {

// n or n + 1 seconds, with equal chance.
float oneOfTwoWaits(float n);

// Objects 1 and 2: slide in by dx after 2 s, spin into place, then squash
// and stretch for ever.
std::unique_ptr<engine::Action> slideInThenSquash(engine::Vec2 start, float dx);
// Objects 3 to 5: grow and spin after 2 s, then spin both ways (d1 and d2
// are +1 or -1) and mirror for ever.
std::unique_ptr<engine::Action> growThenSpin(float d1, float d2);
// Objects 6 and 7: slide in by dx after 1 s, then blink between the two
// images for ever (the blink's wait is drawn when the slide ends).
std::unique_ptr<engine::Action> slideInThenBlink(engine::render::Sprite* sprite, engine::Vec2 start,
                                                 float dx, std::string first, std::string second);

// A cloud drifting 1650 to the right from x0, then back to its start line
// at once; `waitFirst` puts the 25 s rest before the drift.
std::unique_ptr<engine::Action> cloudDrift(engine::Vec2 start, bool waitFirst);

// The title: grows in after 1.8 s, then hops, squashes, rocks and flips.
std::unique_ptr<engine::Action> titleTimeline();

// Play: drops in after 1 s, bounces three times, then grows and spins.
std::unique_ptr<engine::Action> playButtonTimeline();

// More games and sound: drop in after `dropDelay`, bounce three times,
// then hop, dip and turn once, resting `restSeconds` (n or n + 1).
std::unique_ptr<engine::Action> smallButtonTimeline(float dropDelay, float restSeconds);

// A button's press: to 0.9 of its resting scale and back, 0.2 s each.
std::unique_ptr<engine::FiniteTimeAction> buttonPress();

}  // namespace home
