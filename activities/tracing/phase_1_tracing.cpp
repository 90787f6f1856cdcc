/*
 * Builds the tracing screen and turns finger moves into paint and progress. init makes the two
 * background pictures and create_playarea hands them to the paint area, which does the drawing and
 * the hit tests. A touch begins on the controls, its moves set the flags for the two letters and
 * stamp paint, and its end parks the brush particles. The letter flags outlive a touch, so the
 * letters can be painted in separate strokes.
 */
#include "activities/tracing/phase_1_tracing.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "screens/progress_store.h"
#include "shell/activities.h"
#include "shell/activity_controls.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"
#include "shell/sound_effects.h"
#include "shell/sound_names.h"

using engine::actions::DelayTime;
using engine::input::Event;
using engine::input::Touch;
using engine::render::Sprite;

namespace {
// This activity's level (shell/activities.h).
constexpr int kLevel = 1;
constexpr float kGateSeconds = 1;
}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> phase_1_tracing::createScene() {
  return shell::createScreenScene<phase_1_tracing>(shell::screen_name::kTracing);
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
  // The delay changes nothing on screen; it makes the background busy, so onTouchBegan ignores the
  // controls for the first second.
  pendingBackground->runAction(DelayTime::create(kGateSeconds));
  // Taken before create_playarea moves the owner away, since pendingBackground is null from then
  // on. The sprite itself lives on in the paint area's cover.
  background = pendingBackground.get();

  pendingBackgroundCrop = Sprite::create("p1_bg_crop.png");
  pendingBackgroundCrop->setPosition(512 * POSITION_X(), 384 * POSITION_Y());
  pendingBackgroundCrop->setScale(mean);

  create_playarea();

  homeControl = shell::addHomeControl(*this, 10, shell::WideLayout::kNarrowedControls);
  nextControl = shell::addNextControl(*this, 10, shell::WideLayout::kNarrowedControls);

  registerListeners();
  return true;
}

// Works once only: both pointers are empty after the move, so init must have filled them first.
void phase_1_tracing::create_playarea() {
  paintArea.build(*this, which_alphabate_select, std::move(pendingBackground),
                  std::move(pendingBackgroundCrop));
}

// --- Touches -----------------------------------------------------------

bool phase_1_tracing::onTouchBegan(Touch* touch, Event* event) {
  Screen::onTouchBegan(touch, event);
  if (shell::isBusy(background)) return true;

  if (homeControl->getBoundingBox().containsPoint(touchPoint)) {
    shell::leaveThroughControl(*this, homeControl, shell::sound::kOtherButton,
                               shell::screen_name::kLevelScreen);
  } else if (shell::takeNextControl(nextControl, touchPoint)) {
    shell::leaveThroughControl(*this, homeControl, shell::sound::kOtherButton,
                               shell::activities::screenAfter(kLevel));
  }
  return true;
}

void phase_1_tracing::onTouchMoved(Touch* touch, Event* event) {
  Screen::onTouchMoved(touch, event);
  const bool inCapital = paintArea.inCapitalBox(touchPoint);
  const bool inSmall = paintArea.inSmallBox(touchPoint);
  // Once a move has touched either box, painting stays on until the finger lifts, so a stroke may
  // run outside the boxes. Moves before that leave no paint.
  if (inCapital || inSmall) painting = true;
  if (!painting) return;

  // Outside both boxes the particles stay at the last point inside, although the stroke goes on.
  if (inCapital || inSmall) paintArea.moveBrushParticles(touchPoint);
  // Where the boxes overlap the move counts for the capital only.
  if (inCapital) {
    capitalReached = true;
  } else if (inSmall) {
    smallReached = true;
  }
  // The completed flag keeps later moves from writing the record again.
  if (capitalReached && smallReached && !completed) complete();

  // Uses the touch's own world coordinates, not touchPoint. A move from (100, 100) to (103, 104)
  // is 5 units long and gives 5 dots, from the new point back to one unit short of the old one.
  paintArea.paintStroke(touch->getLocation(), touch->getPreviousLocation());
}

void phase_1_tracing::onTouchEnded(Touch* touch, Event* event) {
  Screen::onTouchEnded(touch, event);
  // A touch that never reached a box did not move the particles, so there is nothing to park.
  if (!painting) return;
  painting = false;
  paintArea.parkBrushParticles();
}

// --- Key ---------------------------------------------------------------

void phase_1_tracing::onKeyReleased(engine::input::KeyCode key, Event* event) {
  (void)event;
  if (key != engine::input::kKeyBack) return;
  shell::leaveOnBackKey(*background, shell::screen_name::kLevelScreen,
                        engine::TransitionKind::kFlipY, shell::BackKeyLock::kNone);
}

// --- Call-backs --------------------------------------------------------

void phase_1_tracing::complete() {
  completed = true;
  shell::showNextControl(nextControl, shell::WideLayout::kNarrowedControls);
  progress::recordCompletion(kLevel);
}
