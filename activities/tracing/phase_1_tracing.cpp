#include "activities/tracing/phase_1_tracing.h"

#include <limits>

#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "screens/progress_store.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/screen_catalog.h"

using engine::actions::DelayTime;
using engine::actions::FadeTo;
using engine::actions::Repeat;
using engine::actions::ScaleTo;
using engine::actions::Sequence;
using engine::input::Event;
using engine::input::Touch;
using engine::render::Sprite;

namespace {
constexpr char kButtonSound[] = "Other button.mp3";
constexpr float kGateSeconds = 1;
}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> phase_1_tracing::createScene() {
  return shell::createScreenScene<phase_1_tracing>("phase_1_tracing");
}

std::unique_ptr<phase_1_tracing> phase_1_tracing::create() {
  return shell::createScreen<phase_1_tracing>();
}

// --- Creation ----------------------------------------------------------

bool phase_1_tracing::init() {
  if (!Layer::init()) return false;
  const float mean = shell::meanUnit();

  pendingBackground = Sprite::create("p1_bg.png");
  pendingBackground->setPosition(512 * POSITION_X(), 384 * POSITION_Y());
  pendingBackground->setScale(mean);
  pendingBackground->runAction(DelayTime::create(kGateSeconds));
  background = pendingBackground.get();

  pendingBackgroundCrop = Sprite::create("p1_bg_crop.png");
  pendingBackgroundCrop->setPosition(512 * POSITION_X(), 384 * POSITION_Y());
  pendingBackgroundCrop->setScale(mean);

  create_playarea();

  const float controlsY = float(701 * POSITION_Y() + shell::wideOffset(I5_Height));
  auto home = Sprite::create("common_menu.png");
  home->setPosition(64 * POSITION_X(), controlsY);
  home->setScale(0);
  homeControl = addChild(std::move(home), 10);
  if (isIphone5) {
    homeControl->runAction(Sequence::create(
        DelayTime::create(1), ScaleTo::create(0.7f, 0.8f * POSITION_X(), POSITION_Y())));
  } else {
    homeControl->runAction(Sequence::create(DelayTime::create(1), ScaleTo::create(0.7f, mean)));
  }

  auto next = Sprite::create("common_next.png");
  next->setPosition(960 * POSITION_X(), controlsY);
  next->setScale(mean);
  next->setOpacity(0);
  nextControl = addChild(std::move(next), 10);

  registerListeners();
  return true;
}

void phase_1_tracing::create_playarea() {
  paintArea.build(*this, which_alphabate_select, std::move(pendingBackground),
                  std::move(pendingBackgroundCrop));
}

// --- Touches -----------------------------------------------------------

bool phase_1_tracing::onTouchBegan(Touch* touch, Event* event) {
  Screen::onTouchBegan(touch, event);
  if (shell::isBusy(background)) return true;

  if (homeControl->getBoundingBox().containsPoint(touchPoint)) {
    engine::Director::instance().audio().playEffect(kButtonSound, false, 1.0f, 0.0f, 1.0f);
    runPressPulse();
    leaveFor("Level_screen", 1);
  } else if (nextControl->getBoundingBox().containsPoint(touchPoint) &&
             nextControl->getOpacity() == 255) {
    nextControl->setOpacity(254);  // used: cannot fire twice
    engine::Director::instance().audio().playEffect(kButtonSound, false, 1.0f, 0.0f, 1.0f);
    runPressPulse();
    leaveFor("phase_2_words", 1);
  }
  return true;
}

void phase_1_tracing::onTouchMoved(Touch* touch, Event* event) {
  Screen::onTouchMoved(touch, event);
  const bool inCapital = paintArea.inCapitalBox(touchPoint);
  const bool inSmall = paintArea.inSmallBox(touchPoint);
  if (inCapital || inSmall) painting = true;
  if (!painting) return;

  if (inCapital || inSmall) paintArea.moveBrushParticles(touchPoint);
  // Where the boxes overlap the move counts for the capital only.
  if (inCapital) {
    capitalReached = true;
  } else if (inSmall) {
    smallReached = true;
  }
  if (capitalReached && smallReached && !completed) complete();

  paintArea.paintStroke(touch->getLocation(), touch->getPreviousLocation());
}

void phase_1_tracing::onTouchEnded(Touch* touch, Event* event) {
  Screen::onTouchEnded(touch, event);
  if (!painting) return;
  painting = false;
  paintArea.parkBrushParticles();
}

// --- Key ---------------------------------------------------------------

void phase_1_tracing::onKeyReleased(engine::input::KeyCode key, Event* event) {
  (void)event;
  if (key != engine::input::kKeyBack || shell::isBusy(background)) return;
  engine::Director::instance().replaceScene(shell::createSceneNamed("Level_screen"),
                                            engine::TransitionKind::kFlipY, 0.5f);
}

// --- Call-backs --------------------------------------------------------

void phase_1_tracing::complete() {
  completed = true;
  std::unique_ptr<engine::actions::FiniteTimeAction> grow, settle;
  if (isIphone5) {
    grow = ScaleTo::create(0.5f, 0.9f * POSITION_X(), 1.1f * POSITION_Y());
    settle = ScaleTo::create(0.5f, 0.8f * POSITION_X(), POSITION_Y());
  } else {
    grow = ScaleTo::create(0.5f, 1.1f * shell::meanUnit());
    settle = ScaleTo::create(0.5f, shell::meanUnit());
  }
  nextControl->runAction(
      Sequence::create(DelayTime::create(0), FadeTo::create(0.35f, 255),
                       Repeat::create(Sequence::create(std::move(grow), std::move(settle)),
                                      std::numeric_limits<unsigned>::max())));
  progress::recordCompletion(1);
}

void phase_1_tracing::runPressPulse() {
  const float mean = shell::meanUnit();
  homeControl->runAction(
      Sequence::create(ScaleTo::create(0.15f, 0.9f * mean), ScaleTo::create(0.15f, mean)));
}

void phase_1_tracing::leaveFor(const char* screenName, float transitionSeconds) {
  shell::switchOffInput();
  unscheduleAllCallbacks();
  engine::Director::instance().replaceScene(shell::createSceneNamed(screenName),
                                            engine::TransitionKind::kFlipY, transitionSeconds);
}
