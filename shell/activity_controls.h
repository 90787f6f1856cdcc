// The controls every activity shares: the home control at the top left,
// which grows in after 1 s, and the next control at the top right, hidden
// at opacity 0 until the activity is completed and usable only at exactly
// 255; their animations; and the way an activity leaves for another screen.
#pragma once

#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace shell {

// "common_menu.png" at (64, 701 + the vertical wide-screen offset), growing
// from scale 0 after a 1 s delay; added to `screen` at `z`.
engine::render::Sprite* addHomeControl(engine::Node& screen, int z);
// "common_next.png" at (960, 701 + the offset), at opacity 0.
engine::render::Sprite* addNextControl(engine::Node& screen, int z);

// Completion: the next control fades in over 0.35 s, then pulses for good.
void showNextControl(engine::render::Sprite* next);
// A tap on home or next: a short pulse of the home control.
void runPressPulse(engine::render::Sprite* home);

// Input off, the screen's scheduled call-backs cancelled, then the named
// screen under a vertical flip.
void leaveActivityFor(engine::Node& screen, const char* screenName, float transitionSeconds);

}  // namespace shell
