// The controls every activity shares: the home control at the top left,
// which grows in after 1 s, and the next control at the top right, hidden
// at opacity 0 until the activity is completed and usable only at exactly
// 255; their animations; and the way an activity leaves for another screen.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace shell {

// How an activity fits a wide window. With narrowed controls the screen
// keeps its width and the controls narrow to 0.8 themselves. On a squeezed
// screen the whole layer is narrowed to 0.8, so the controls keep uniform
// scales and stand the horizontal wide-screen offset further out.
enum class WideLayout { kNarrowedControls, kSqueezedScreen };

// "common_menu.png" at (64, 701 + the vertical wide-screen offset), on a
// squeezed screen the horizontal offset further left, growing from scale 0
// after a 1 s delay; added to `screen` at `z`.
engine::render::Sprite* addHomeControl(engine::Node& screen, int z, WideLayout layout);
// "common_next.png" at (960, 701 + the vertical offset), on a squeezed
// screen the horizontal offset further right, at opacity 0.
engine::render::Sprite* addNextControl(engine::Node& screen, int z, WideLayout layout);

// Completion: the next control fades in over 0.35 s, then pulses for good.
void showNextControl(engine::render::Sprite* next, WideLayout layout);
// Whether a touch at `point` takes the next control: only once the activity
// is completed (opacity 255), and only once (it is left at 254).
bool takeNextControl(engine::render::Sprite* next, engine::Vec2 point);
// A tap on home or next: a short pulse of the home control.
void runPressPulse(engine::render::Sprite* home);
// A tap on home or next that leaves: the click, the home control's pulse,
// then leaveActivityFor `screenName` in 1 s.
void leaveThroughControl(engine::Node& screen, engine::render::Sprite* home,
                         const std::string& clickSound, const char* screenName);

// Input off, the screen's scheduled call-backs cancelled, then the named
// screen under a vertical flip.
void leaveActivityFor(engine::Node& screen, const char* screenName, float transitionSeconds);

}  // namespace shell
