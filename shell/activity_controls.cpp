#include "shell/activity_controls.h"

#include <memory>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "shell/endless_actions.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/screen.h"
#include "shell/screen_catalog.h"

namespace shell {

using engine::actions::DelayTime;
using engine::actions::FadeTo;
using engine::actions::ScaleTo;
using engine::actions::Sequence;
using engine::render::Sprite;

namespace {

float controlsY() { return float(701 * POSITION_Y() + wideOffset(I5_Height)); }

}  // namespace

Sprite* addHomeControl(engine::Node& screen, int z) {
  auto home = Sprite::create("common_menu.png");
  home->setPosition(64 * POSITION_X(), controlsY());
  home->setScale(0);
  Sprite* added = screen.addChild(std::move(home), z);
  if (isIphone5) {
    added->runAction(Sequence::create(DelayTime::create(1),
                                      ScaleTo::create(0.7f, 0.8f * POSITION_X(), POSITION_Y())));
  } else {
    added->runAction(Sequence::create(DelayTime::create(1), ScaleTo::create(0.7f, meanUnit())));
  }
  return added;
}

Sprite* addNextControl(engine::Node& screen, int z) {
  auto next = Sprite::create("common_next.png");
  next->setPosition(960 * POSITION_X(), controlsY());
  next->setScale(meanUnit());
  next->setOpacity(0);
  return screen.addChild(std::move(next), z);
}

void showNextControl(Sprite* next) {
  std::unique_ptr<engine::actions::FiniteTimeAction> grow, settle;
  if (isIphone5) {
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

void runPressPulse(Sprite* home) {
  const float mean = meanUnit();
  home->runAction(
      Sequence::create(ScaleTo::create(0.15f, 0.9f * mean), ScaleTo::create(0.15f, mean)));
}

void leaveActivityFor(engine::Node& screen, const char* screenName, float transitionSeconds) {
  switchOffInput();
  screen.unscheduleAllCallbacks();
  engine::Director::instance().replaceScene(createSceneNamed(screenName),
                                            engine::TransitionKind::kFlipY, transitionSeconds);
}

}  // namespace shell
