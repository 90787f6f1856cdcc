/*
 * Builds and animates a corner control that the layer owns, and supplies the helpers for choosing
 * something and for leaving. The control starts at scale 0 and its animation makes it visible,
 * then keeps it moving without end. leaveThroughCornerControl therefore has to stop that animation
 * before it plays the press and changes the scene.
 */
#include "screens/selection_controls.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "shell/endless_actions.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/press_pulse.h"
#include "shell/screen.h"
#include "shell/screen_catalog.h"
#include "shell/sound_effects.h"
#include "shell/sound_names.h"

namespace screens {

using engine::actions::DelayTime;
using engine::actions::RotateTo;
using engine::actions::ScaleTo;
using engine::actions::Sequence;

engine::render::Sprite* addCornerControl(engine::Node& layer, const char* image, float inset,
                                         float restBase) {
  auto sprite = engine::render::Sprite::create(image);
  // The inset is subtracted unscaled: with POSITION_X() at 1 and an inset of 10, x is 66 before
  // the wide-screen offset.
  sprite->setPosition(float((76 * POSITION_X() - inset) - shell::wideOffset(I5_Width)),
                      float(687 * POSITION_Y() + shell::wideOffset(I5_Height)));
  sprite->setScale(0);
  engine::render::Sprite* control = layer.addChild(std::move(sprite));
  // The lowest random bit is the extra second, so a restBase of 6 rests for 6 or 7 s.
  const uint32_t coin = engine::runtime::clock().random32() & 1u;
  control->runAction(cornerControlAnimation(restBase + float(coin)));
  return control;
}

std::unique_ptr<engine::Action> cornerControlAnimation(float restSeconds) {
  const float px = POSITION_X(), py = POSITION_Y();
  // A negative factor mirrors the picture on that axis. Each mirroring is followed by a return to
  // (px, py), so every round ends upright.
  auto idle = Sequence::create(RotateTo::create(1, 720), ScaleTo::create(0.5f, -px, py),
                               ScaleTo::create(0.5f, px, py), ScaleTo::create(0.5f, px, -py),
                               ScaleTo::create(0.5f, px, py), DelayTime::create(restSeconds));
  return Sequence::create(DelayTime::create(1), ScaleTo::create(0.7f, shell::meanUnit()),
                          DelayTime::create(0.5f), shell::endlessly(std::move(idle)));
}

engine::Rect rectFromCorner(engine::Vec2 corner, float width, float height) {
  return {corner.x, corner.y, width, height};
}

void celebrateAt(engine::render::ParticleSystem& burst, engine::Vec2 place) {
  burst.setPosition(place);
  // Restarts the burst, which may be stopped or still running from an earlier choice; the position
  // is set first so that it starts in the right place.
  burst.resetSystem();
  shell::playEffect(shell::sound::kParticle);
}

void leaveThroughCornerControl(shell::Screen& screen, engine::render::Sprite& control,
                               std::string_view screenName, engine::TransitionKind kind) {
  shell::playEffect(shell::sound::kOtherButton);
  // The endless animation would go on changing scale and rotation under the pulse. It can be
  // stopped in mid-turn or mirrored, hence the reset of both before the pulse starts.
  control.stopAllActions();
  control.setScale(POSITION_X(), POSITION_Y());
  control.setRotation(0);
  control.runAction(shell::pressPulse(0.9f));
  shell::switchOffInput();
  screen.unscheduleAllCallbacks();
  engine::Director::instance().replaceScene(shell::createSceneNamed(screenName), kind, 1);
}

}  // namespace screens
