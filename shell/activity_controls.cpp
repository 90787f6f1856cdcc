/*
 * Creates the home and next controls of an activity screen and carries out the ways of leaving it.
 * Both controls share one height, and the layout value must be the same in each call so that place
 * and scale agree. The next control is added invisible, revealed by showNextControl and claimed
 * once by takeNextControl. leaveThroughControl adds click and pulse, then ends in
 * leaveActivityFor, which changes the scene.
 */
#include "shell/activity_controls.h"

#include <memory>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "shell/endless_actions.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/opacity_mark.h"
#include "shell/press_pulse.h"
#include "shell/screen.h"
#include "shell/screen_catalog.h"
#include "shell/sound_effects.h"

namespace shell {

using engine::actions::DelayTime;
using engine::actions::FadeTo;
using engine::actions::ScaleTo;
using engine::actions::Sequence;
using engine::render::Sprite;

namespace {

float controlsY() { return float(701 * POSITION_Y() + wideOffset(I5_Height)); }

// How far out the controls stand from their design places.
double controlsOffsetX(WideLayout layout) {
  // Subtracted for home and added for next, so a positive offset moves the two apart.
  return layout == WideLayout::kSqueezedScreen ? wideOffset(I5_Width) : 0;
}

// Both conditions count: the narrowed layout on another screen gets the ordinary mean scale.
bool narrowsControls(WideLayout layout) {
  return isIphone5 && layout == WideLayout::kNarrowedControls;
}

}  // namespace

Sprite* addHomeControl(engine::Node& screen, int z, WideLayout layout) {
  auto home = Sprite::create("common_menu.png");
  home->setPosition(float(64 * POSITION_X() - controlsOffsetX(layout)), controlsY());
  // Invisible at first; it starts to grow after 1 s and is full size at 1.7 s.
  home->setScale(0);
  Sprite* added = screen.addChild(std::move(home), z);
  if (narrowsControls(layout)) {
    added->runAction(Sequence::create(DelayTime::create(1),
                                      ScaleTo::create(0.7f, 0.8f * POSITION_X(), POSITION_Y())));
  } else {
    added->runAction(Sequence::create(DelayTime::create(1), ScaleTo::create(0.7f, meanUnit())));
  }
  return added;
}

Sprite* addNextControl(engine::Node& screen, int z, WideLayout layout) {
  auto next = Sprite::create("common_next.png");
  next->setPosition(float(960 * POSITION_X() + controlsOffsetX(layout)), controlsY());
  next->setScale(meanUnit());
  // The opacity also acts as the readiness flag: the control can be taken only once
  // showNextControl has faded it to 255.
  next->setOpacity(0);
  return screen.addChild(std::move(next), z);
}

void showNextControl(Sprite* next, WideLayout layout) {
  // Each action is moved into the sequence below, so it is built afresh for every call. The pair
  // swings between 1.1 and 1 times the mean scale, or 0.9 and 0.8 across when narrowed.
  std::unique_ptr<engine::FiniteTimeAction> grow, settle;
  if (narrowsControls(layout)) {
    grow = ScaleTo::create(0.5f, 0.9f * POSITION_X(), 1.1f * POSITION_Y());
    settle = ScaleTo::create(0.5f, 0.8f * POSITION_X(), POSITION_Y());
  } else {
    grow = ScaleTo::create(0.5f, 1.1f * meanUnit());
    settle = ScaleTo::create(0.5f, meanUnit());
  }
  next->runAction(
      Sequence::create(DelayTime::create(0), FadeTo::create(0.35f, 255),
                       endlessly(Sequence::create(std::move(grow), std::move(settle)))));
}

bool takeNextControl(Sprite* next, engine::Vec2 point) {
  if (!next->getBoundingBox().containsPoint(point) || !isUnmarked(*next)) return false;
  // Marking it at once makes a second tap return false, so the caller acts on the control a single
  // time.
  mark(*next);
  return true;
}

void runPressPulse(Sprite* home) { home->runAction(pressPulse(0.9f)); }

void leaveThroughControl(engine::Node& screen, Sprite* home, const std::string& clickSound,
                         const char* screenName) {
  playEffect(clickSound);
  runPressPulse(home);
  leaveActivityFor(screen, screenName, 1);
}

void leaveActivityFor(engine::Node& screen, const char* screenName, float transitionSeconds) {
  // Input goes off first so that no tap can ask for another scene during the transition;
  // cancelling the call-backs keeps this screen's pending timers from firing meanwhile.
  switchOffInput();
  screen.unscheduleAllCallbacks();
  engine::Director::instance().replaceScene(createSceneNamed(screenName),
                                            engine::TransitionKind::kFlipY, transitionSeconds);
}

}  // namespace shell
