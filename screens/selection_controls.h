// What the level map and the letter picker share: the round control in the
// top-left corner that grows in and then turns and mirrors itself now and
// then, the hit rectangles, the greeting of a choice, and the click that
// leaves the screen through that control.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/action.h"
#include "engine/core/geometry.h"
#include "engine/core/transition.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace shell {
class Screen;
}

namespace screens {

// The round control in the top-left corner, `inset` units further right
// than the home control's place, with its animation; its rest between
// turns is `restBase` seconds plus a random 0 or 1.
engine::render::Sprite* addCornerControl(engine::Node& layer, const char* image, float inset,
                                         float restBase);

// The corner control's animation: after 1 s it grows to the mean unit in
// 0.7 s, waits 0.5 s, then for ever turns a full circle in 1 s, mirrors
// itself across each axis (0.5 s a step) and rests for `restSeconds`.
std::unique_ptr<engine::Action> cornerControlAnimation(float restSeconds);

// A rectangle of the given size (design units) whose lower-left corner is
// `corner`. Overlap tests count shared edges.
engine::Rect rectFromCorner(engine::Vec2 corner, float width, float height);

// The burst and sound that greet a choice, at `place` in the layer.
void celebrateAt(engine::render::ParticleSystem& burst, engine::Vec2 place);

// The corner control's tap: the click, the control's pulse from its rest
// scale, input off and the screen's call-backs cancelled, then the change
// to `screenName` through `kind` in 1 s.
void leaveThroughCornerControl(shell::Screen& screen, engine::render::Sprite& control,
                               std::string_view screenName, engine::TransitionKind kind);

}  // namespace screens
