/*
 * Runs an endless matching game in which three letters drop in one at a time and are dragged onto
 * their own targets. Scenery, controls and particles are built once, while each puzzle lives on a
 * play layer that is thrown away and rebuilt. A drag that reaches the target starts an action
 * chain on the letter, and its call-backs bring the next letter or the next puzzle. Touch handling
 * and call-backs share the index of the active letter, so that index must stay put until the chain
 * ends. Actions running on the background node hold new touches off.
 */
#include "activities/find_letter/phase_3_find_letter.h"

#include "activities/find_letter/drop_match.h"
#include "activities/find_letter/letter_pictures.h"
#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "screens/progress_store.h"
#include "shell/activities.h"
#include "shell/activity_controls.h"
#include "shell/endless_actions.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/opacity_mark.h"
#include "shell/random_order.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"
#include "shell/sound_action.h"
#include "shell/sound_effects.h"
#include "shell/sound_names.h"

using engine::Vec2;
using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::EaseBackOut;
using engine::actions::JumpBy;
using engine::actions::MoveTo;
using engine::actions::Repeat;
using engine::actions::RotateBy;
using engine::actions::ScaleTo;
using engine::actions::Sequence;
using engine::actions::Spawn;
using engine::input::Event;
using engine::input::Touch;
using engine::render::ParticleSystem;
using engine::render::Sprite;

namespace {
// This activity's level (shell/activities.h).
constexpr int kLevel = 3;

constexpr auto& kEntrySound = shell::sound::kToolEntryExit;
constexpr float kOpeningGateSeconds = 2.5f;
constexpr float kPuzzleEndGateSeconds = 1;
// Shared by letters and targets, so a settled letter has the same scale as the target it lies
// under.
constexpr float kLetterScale = 0.65f;
// Letters wait here, above the targets; they come down from 1024 higher.
constexpr float kWaitX = 510, kWaitY = 600;
constexpr float kDropHeight = 1024;
// Local z-orders in the play layer: letters start at 0, a matched letter
// settles below its target.
constexpr int kTargetZ = 2;
constexpr int kSettledLetterZ = 1;

// A crossing of `distance` over `seconds`, back to `resetX`, a 6 s rest,
// over and over.
std::unique_ptr<Repeat> cloudDrift(Vec2 start, float distance, float seconds, float resetX) {
  return shell::endlessly(
      shell::cloudCrossing(start, distance, seconds, resetX, 6, shell::CloudRest::kAfterCrossing));
}

}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> Phase_3_findLetter::createScene() {
  return shell::createScreenScene<Phase_3_findLetter>(shell::screen_name::kFindLetter);
}

std::unique_ptr<Phase_3_findLetter> Phase_3_findLetter::create() {
  return shell::createScreen<Phase_3_findLetter>();
}

// --- Creation ----------------------------------------------------------

bool Phase_3_findLetter::init() {
  if (!Layer::init()) return false;
  const float mean = shell::meanUnit();

  auto window = Sprite::create("p3_window.png");
  window->setPosition(782 * POSITION_X(), 510 * POSITION_Y());
  window->setScale(mean);
  addChild(std::move(window));

  auto logoEffect = ParticleSystem::create("effect_logo02.plist");
  logoEffect->setPosition(750 * POSITION_X(), 690 * POSITION_Y());
  logoEffect->setScale(mean);
  addChild(std::move(logoEffect));

  addClouds(mean);

  auto bg = Sprite::create("p3_bg.png");
  bg->setPosition(512 * POSITION_X(), 384 * POSITION_Y());
  bg->setScale(mean);
  // This delay shows nothing. It keeps an action running on the guard node, so onTouchBegan
  // ignores touches for the first 2.5 s.
  bg->runAction(DelayTime::create(kOpeningGateSeconds));
  background = addChild(std::move(bg));

  auto whiteFront = Sprite::create("p3_white_front.png");
  whiteFront->setPosition(512 * POSITION_X(), 384 * POSITION_Y());
  whiteFront->setScale(mean);
  addChild(std::move(whiteFront));

  create_playarea();

  auto sparkles = ParticleSystem::create("successSparkle_uniform.plist");
  sparkles->setScale(0.7f * mean);
  sparkleParticles = addChild(std::move(sparkles), 50);
  // Stays stopped until onArrival moves it to a matched target and restarts it.
  sparkleParticles->stopSystem();

  homeControl = shell::addHomeControl(*this, 0, shell::WideLayout::kNarrowedControls);
  nextControl = shell::addNextControl(*this, 0, shell::WideLayout::kNarrowedControls);

  // Comes last because the touch handlers use the controls, the letters and the targets without
  // null checks.
  registerListeners();
  return true;
}

void Phase_3_findLetter::addClouds(float mean) {
  auto cloud1 = Sprite::create("p3_cloud_1.png");
  // The 500 is not scaled by the layout unit. With a unit of 1 the cloud starts at x = -35, while
  // its reset position is 465.
  const Vec2 start1{465 * POSITION_X() - 500, 665 * POSITION_Y()};
  cloud1->setPosition(start1);
  cloud1->setScale(mean);
  cloud1->runAction(cloudDrift(start1, 1700, 45, 465 * POSITION_X()));
  addChild(std::move(cloud1));

  auto cloud2 = Sprite::create("p3_cloud_2.png");
  const Vec2 start2{440 * POSITION_X(), 658 * POSITION_Y()};
  cloud2->setPosition(start2);
  cloud2->setScale(mean);
  // 1300 units in 50 s is 26 a second, against about 38 for the first cloud (1700 in 45 s), so the
  // two drift apart.
  cloud2->runAction(cloudDrift(start2, 1300, 50, 440 * POSITION_X()));
  addChild(std::move(cloud2));
}

// Expects arrivalCount and matchCount to be 0 and an earlier play layer to be gone, since it
// overwrites playLayer and the sprite pointers. The layer owns the letters and targets; the arrays
// only point at them.
void Phase_3_findLetter::create_playarea() {
  const float mean = shell::meanUnit();
  auto layer = std::make_unique<engine::Layer>();
  layer->init();
  if (isIphone5) layer->setScaleX(0.85f);
  playLayer = addChild(std::move(layer));

  // Must come before the loop, because pictureNumber reads the permutation. The three picture
  // numbers are distinct, but 1 and 27, for example, are both an A.
  Generate_Random_Number();

  slotPositions[1] = {185 * POSITION_X(), 269 * POSITION_Y()};
  slotPositions[2] = {538 * POSITION_X(), 249 * POSITION_Y()};
  slotPositions[3] = {825 * POSITION_X(), 304 * POSITION_Y()};

  for (int k = 1; k <= kLetters; ++k) {
    const int picture = pictureNumber(k);
    auto letter = Sprite::create(find_letter::dragLetterImage(picture));
    letter->setPosition(kWaitX * POSITION_X(), kWaitY * POSITION_Y() + kDropHeight);
    letter->setScale(kLetterScale * mean);
    // Visibility doubles as the sign that a letter has already come down; alpha_come tests it.
    letter->setVisible(false);
    letter->setRotation(0);
    dragLetters[k] = playLayer->addChild(std::move(letter));

    auto target = Sprite::create(find_letter::letterTargetImage(picture));
    target->setScale(0);
    target->setPosition(slotPositions[k]);
    letterTargets[k] = playLayer->addChild(std::move(target), kTargetZ);
    // The target appears after 1 s and reaches full size at 1.5 s. The hop starts only after the
    // delay, so it works from the slot dealt at the end of this method, not from the position set
    // above.
    letterTargets[k]->runAction(Sequence::create(
        DelayTime::create(1), DelayTime::create(0),
        Spawn::create(JumpBy::create(0.5f, {0, 0}, 20, 1),
                      EaseBackOut::create(ScaleTo::create(0.5f, kLetterScale * mean)))));
    slotOrder[k] = k;
  }

  // Needs all three letters in place. It raises arrivalCount to 1, so letter 2 falls first and
  // becomes the active one.
  alpha_come();

  // The tilt belongs to the target, not to the slot, and travels with it when the slots are dealt.
  // snapIntoTarget turns the letter by the same angle.
  letterTargets[1]->setRotation(-20);
  letterTargets[2]->setRotation(25);
  letterTargets[3]->setRotation(-10);

  // Starts at entry 1 because entry 0 is unused. If entries 1 to 3 become 3, 1, 2, target 1 stands
  // in slot 3, target 2 in slot 1 and target 3 in slot 2.
  Shuffle(&slotOrder[1], kLetters);
  for (int k = 1; k <= kLetters; ++k) letterTargets[k]->setPosition(slotPositions[slotOrder[k]]);
}

void Phase_3_findLetter::alpha_come() {
  ++arrivalCount;
  runAction(Sequence::create(DelayTime::create(0.25f), SoundAction::create(kEntrySound, 0.24f)));

  // Letters come in the order 2, 3, 1.
  int chosen = 0;
  if (arrivalCount == 1) chosen = 2;
  if (arrivalCount == 2) chosen = 3;
  if (arrivalCount == 3) chosen = 1;
  // A count outside 1 to 3 leaves chosen at 0, and then no letter moves and activeLetter keeps its
  // value.
  if (chosen == 0 || dragLetters[chosen]->isVisible()) return;

  Sprite* letter = dragLetters[chosen];
  letter->setVisible(true);
  activeLetter = chosen;
  letter->setPosition(kWaitX * POSITION_X(), kWaitY * POSITION_Y() + kDropHeight);
  const Vec2 from = letter->getPosition();
  // The drop height is unscaled, but it is added above and taken off here, so the letter lands at
  // the scaled waiting height whatever the layout unit. The easing carries it slightly past that
  // point before it rests.
  letter->runAction(EaseBackOut::create(MoveTo::create(0.5f, {from.x, from.y - kDropHeight})));
}

void Phase_3_findLetter::Generate_Random_Number() {
  shell::Generate_Random_Number(value_1, find_letter::kPictureCount,
                                shell::PermutationLog::kEachEntry);
}

// The shell:: prefix matters: without it the call would find this member again and recurse without
// end.
void Phase_3_findLetter::Shuffle(int* values, int count) { shell::Shuffle(values, count); }

void Phase_3_findLetter::swap(int* a, int* b) { shell::swap(a, b); }

// Takes a letter number from 1 to 3. If value_1[0] is 30, letter 1 gets picture 31, the E of the
// second set. onArrival asks again later, so value_1 must not be refilled during a puzzle.
int Phase_3_findLetter::pictureNumber(int letter) const { return value_1[letter - 1] + 1; }

// --- Touches -----------------------------------------------------------

bool Phase_3_findLetter::onTouchBegan(Touch* touch, Event* event) {
  Screen::onTouchBegan(touch, event);
  // Returns without setting dragging, so the moves and the release of an ignored touch start
  // nothing.
  if (shell::isBusy(background)) return true;

  if (homeControl->getBoundingBox().containsPoint(touchPoint)) {
    shell::leaveThroughControl(*this, homeControl, shell::sound::kTapButton,
                               shell::screen_name::kLevelScreen);
    return true;
  }
  if (shell::takeNextControl(nextControl, touchPoint)) {
    shell::leaveThroughControl(*this, homeControl, shell::sound::kTapButton,
                               shell::activities::screenAfter(kLevel));
    return true;
  }

  // Only the letter that came down last, resting, and not yet matched.
  Sprite* letter = dragLetters[activeLetter];
  // Running actions rule out the 0.5 s fall, the 0.4 s glide back and the 1 s settling chain. Once
  // that chain is over, only the mark keeps a matched letter in place.
  if (letter->getBoundingBox().containsPoint(touchPoint) &&
      letter->getNumberOfRunningActions() == 0 && shell::isUnmarked(*letter)) {
    shell::playEffect(shell::sound::kTapButton);
    letter->setPosition(touchPoint);
    // Targets are at 2, so the held letter goes to 3, and the first move lifts it to 5.
    letter->setLocalZOrder(letterTargets[activeLetter]->getLocalZOrder() + 1);
    dragging = true;
  }
  return true;
}

void Phase_3_findLetter::onTouchMoved(Touch* touch, Event* event) {
  Screen::onTouchMoved(touch, event);
  if (!dragging) return;

  Sprite* letter = dragLetters[activeLetter];
  letter->setPosition(touchPoint);
  letter->setLocalZOrder(5);
  // Checked on every move, so the letter snaps without being released. Only its own target counts.
  // With a unit of 1 and the target at (185, 269), a letter centred at (285, 369) still matches,
  // and one at x = 286 does not.
  if (find_letter::isOverTarget(letter->getBoundingBox(),
                                letterTargets[activeLetter]->getBoundingBox())) {
    snapIntoTarget();
  }
}

void Phase_3_findLetter::onTouchEnded(Touch* touch, Event* event) {
  Screen::onTouchEnded(touch, event);
  if (!dragging) return;
  // After a snap dragging is already false, so lifting the finger does not pull the matched letter
  // away. Otherwise the letter glides back and cannot be grabbed until that move ends.
  dragging = false;
  dragLetters[activeLetter]->runAction(
      Spawn::create(MoveTo::create(0.4f, {500 * POSITION_X(), 600 * POSITION_Y()}),
                    CallFunc::create([] { shell::playEffect(kEntrySound); })));
}

// --- Key ---------------------------------------------------------------

void Phase_3_findLetter::onKeyReleased(engine::input::KeyCode key, Event* event) {
  (void)event;
  if (key != engine::input::kKeyBack) return;
  shell::leaveOnBackKey(*background, shell::screen_name::kLevelScreen,
                        engine::TransitionKind::kFlipY, shell::BackKeyLock::kLockGuard);
}

// --- Call-backs --------------------------------------------------------

// The letter leaves the finger, spins, and settles on its target with the
// target's tilt; the call-backs follow 0.7 s and 1.0 s after the match.
void Phase_3_findLetter::snapIntoTarget() {
  // Counted at the match, not on arrival, so onContinue finds the new total 1 s later.
  if (matchCount < kLetters) ++matchCount;
  engine::log("intersect %d", matchCount);
  dragging = false;

  Sprite* letter = dragLetters[activeLetter];
  const Sprite* target = letterTargets[activeLetter];
  shell::mark(*letter);  // matched: never grabbed again
  // Below its target, whose picture has the letter's shape cut out: the
  // letter settles into the hole.
  letter->setLocalZOrder(kSettledLetterZ);
  shell::playEffect(shell::sound::kRightTick);

  const float mean = shell::meanUnit();
  // The two spins cancel out and the scale returns to its resting value after 0.5 s. The relative
  // turn in the next chain therefore starts from 0: for target 1, 360 - 360 - 20 gives its tilt of
  // -20.
  letter->runAction(Sequence::create(
      Spawn::create(RotateBy::create(0.25f, 360), ScaleTo::create(0.25f, 0.8f * mean)),
      Spawn::create(RotateBy::create(0.25f, -360), ScaleTo::create(0.25f, kLetterScale * mean))));
  // Runs beside the spin; its own turn begins at 0.5 s, when the spin is over. onContinue has to
  // be the last step, because after the third match it removes the layer that holds this letter.
  letter->runAction(Sequence::create(
      MoveTo::create(0.5f, target->getPosition()), RotateBy::create(0.2f, target->getRotation()),
      CallFunc::create([this] { onArrival(); }), DelayTime::create(0.3f),
      CallFunc::create([this] { onContinue(); })));
}

void Phase_3_findLetter::onArrival() {
  shell::playEffect(shell::sound::kParticle);
  // The target's position in the play layer, used on this layer.
  sparkleParticles->setPosition(letterTargets[activeLetter]->getPosition());
  sparkleParticles->resetSystem();
  // activeLetter is still the matched letter here, as alpha_come changes it no sooner than 0.3 s
  // later.
  shell::playEffect(find_letter::letterNameSound(pictureNumber(activeLetter)));
}

void Phase_3_findLetter::onContinue() {
  if (matchCount < kLetters) {
    alpha_come();
    return;
  }
  // The control's opacity serves as the once-only flag: after it has been shown, later puzzles
  // skip this block and record nothing more.
  if (nextControl->getOpacity() == 0) {  // the first puzzle of this visit
    shell::showNextControl(nextControl, shell::WideLayout::kNarrowedControls);
    progress::recordCompletion(kLevel);
  }
  // Both counters must be cleared before create_playarea. With arrivalCount left at 3, alpha_come
  // would count to 4 and choose no letter.
  matchCount = 0;
  arrivalCount = 0;
  // Holds touches off while the new puzzle's first letter makes its 0.5 s fall.
  shell::lockFor(background, kPuzzleEndGateSeconds);
  playLayer->removeFromParent();
  create_playarea();
}
