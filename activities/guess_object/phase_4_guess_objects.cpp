/*
 * Asks one question per visit: which of three boxes shows an object of the chosen letter. Box 1
 * holds the right answer by construction, and only the slots are shuffled, so later code can judge
 * a tap by box number alone. Setup builds the boxes, deals them to slots and times the covers to
 * fly off. Taps then go to the letter or to a box, and the right answer runs a chain that
 * celebrates and completes the activity. The answered state is kept as opacity marks on the ticks,
 * and actions running on the background node hold touches off.
 */
#include "activities/guess_object/phase_4_guess_objects.h"

#include <cstdio>
#include <string>

#include "activities/guess_object/distractor_letter.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/runtime/runtime.h"
#include "screens/progress_store.h"
#include "shell/activities.h"
#include "shell/activity_controls.h"
#include "shell/asset_names.h"
#include "shell/backdrop.h"
#include "shell/globals.h"
#include "shell/hit_squares.h"
#include "shell/layout.h"
#include "shell/opacity_mark.h"
#include "shell/random_order.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"
#include "shell/sound_effects.h"
#include "shell/sound_names.h"

using engine::Vec2;
using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::EaseBackIn;
using engine::actions::EaseBackOut;
using engine::actions::JumpBy;
using engine::actions::MoveTo;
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
constexpr int kLevel = 4;

constexpr auto& kTapSound = shell::sound::kTapButton;
constexpr auto& kNextSound = shell::sound::kOtherButton;
constexpr auto& kEntrySound = shell::sound::kToolEntryExit;
constexpr auto& kRightSound = shell::sound::kRightTick;
constexpr auto& kWrongSound = shell::sound::kWrongTap;
constexpr auto& kCelebrationSound = shell::sound::kParticle;
// Outlasts the opening: the third cover is gone at 1.8 + 0.36 + 0.5 = 2.66 s.
constexpr float kOpeningGateSeconds = 4;
// Marks wait far off screen until a box is tried.
constexpr float kParked = 100000;

// The pattern may hold one or two %d; printf-style formatting ignores the spare argument. Names
// longer than 63 characters are cut off.
std::string nameOf(const char* pattern, int first, int second = 0) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, first, second);
  return name;
}

// A position with an unscaled offset, summed in double precision.
Vec2 offsetPosition(float scaledX, double offsetX, float scaledY, double offsetY) {
  // Adding a double widens the float first, so the sum is rounded to float only once.
  return {float(scaledX + offsetX), float(scaledY + offsetY)};
}

// One jump with no travel, so the node ends where it stood when the hop began.
std::unique_ptr<JumpBy> hopInPlace(float seconds, float height) {
  return JumpBy::create(seconds, Vec2{0, 0}, height, 1);
}

}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> phase_4_guess_objects::createScene() {
  return shell::createScreenScene<phase_4_guess_objects>(shell::screen_name::kGuessObject);
}

std::unique_ptr<phase_4_guess_objects> phase_4_guess_objects::create() {
  return shell::createScreen<phase_4_guess_objects>();
}

// --- Creation ----------------------------------------------------------

bool phase_4_guess_objects::init() {
  if (!Layer::init()) return false;
  const float mean = shell::meanUnit();

  // The returned node is the guard that onTouchBegan tests. popLetter, tapBox and answerRight run
  // further delays on it to hold touches off.
  background = shell::addBackdrop(*this, "p4_bg.png", "Sky_star.plist", kOpeningGateSeconds);

  addScenery();

  homeControl = shell::addHomeControl(*this, 0, shell::WideLayout::kSqueezedScreen);
  nextControl = shell::addNextControl(*this, 0, shell::WideLayout::kSqueezedScreen);

  create_playarea();

  auto celebration = ParticleSystem::create("Character_Select.plist");
  celebration->setScale(mean);
  celebrationParticles = addChild(std::move(celebration), 50);
  // Silent until celebrate() restarts it.
  celebrationParticles->stopSystem();

  if (isIphone5) shell::squeezeForWideScreen(*this, *background);

  registerListeners();
  return true;
}

void phase_4_guess_objects::addScenery() {
  const double wideX = shell::wideOffset(I5_Width);
  const Vec2 places[] = {
      {534 * POSITION_X(), 642 * POSITION_Y()},
      {798 * POSITION_X(), 569 * POSITION_Y()},
      {54 * POSITION_X(), 516 * POSITION_Y()},
      {278 * POSITION_X(), 570 * POSITION_Y()},
      // Parked far off the right edge.
      offsetPosition(512 * POSITION_X(), 10000, 384 * POSITION_Y(), 0),
      offsetPosition(989 * POSITION_X(), wideX, 652 * POSITION_Y(), 0),
      offsetPosition(968 * POSITION_X(), wideX, 405 * POSITION_Y(), 0),
  };
  // Piece n stands at places[n - 1], so the list needs one entry for each of the seven images.
  // Piece 5 is the parked one.
  for (int n = 1; n <= 7; ++n) {
    auto piece = Sprite::create(nameOf("p4_obj_%d.png", n));
    piece->setPosition(places[n - 1]);
    piece->setScale(shell::meanUnit());
    scenery[n] = addChild(std::move(piece));
  }
  scenery[6]->setRotation(-20);
}

void phase_4_guess_objects::create_playarea() {
  auto layer = std::make_unique<engine::Layer>();
  layer->init();
  playLayer = addChild(std::move(layer));

  Generate_Random_Number();
  // The two lines together make letter equal to which_alphabate_select: a selection of 5 stores 6
  // and gives 5 back. Overwriting entry 0 does not disturb the wrong boxes, which read entries 1
  // and 2.
  value_4[0] = which_alphabate_select + 1;
  letter = value_4[0] - 1;
  const float mean = shell::meanUnit();

  auto picture = Sprite::create(nameOf("p4_alpha_main_%d.png", letter));
  picture->setPosition(522 * POSITION_X(), 677 * POSITION_Y() - 20);
  picture->setScale(0);
  letterPicture = playLayer->addChild(std::move(picture));

  // The opening sounds do not touch the voice id: taps never cut them.
  const std::string letterName = shell::letterNameSound(letter);
  // The entry sound falls at 1 s, as the picture and boxes start to grow, and the letter's name at
  // 1.5 s. The name is captured by value because the call-back runs long after this method has
  // returned.
  runAction(Sequence::create(
      DelayTime::create(1), CallFunc::create([] { shell::playEffect(kEntrySound); }),
      DelayTime::create(0.5f), CallFunc::create([letterName] { shell::playEffect(letterName); })));

  // Two full turns leave the picture upright. The second scaling aims at the size already reached,
  // and the whole entrance ends at 2 s; until then the letter does not answer taps.
  letterPicture->runAction(Sequence::create(
      DelayTime::create(1), Spawn::create(ScaleTo::create(0.5f, mean), RotateBy::create(0.5f, 720)),
      Spawn::create(hopInPlace(0.5f, 20), EaseBackOut::create(ScaleTo::create(0.5f, mean)))));

  const float slotY = 313 * POSITION_Y() + 40;
  slotPositions[1] = {170 * POSITION_X(), slotY};
  slotPositions[2] = {511 * POSITION_X(), slotY};
  slotPositions[3] = {852 * POSITION_X(), slotY};

  // The remainder is 0 to 2, so adding 1 gives an object number from 1 to 3. celebrate() uses the
  // same number to pick the spoken word.
  rightObjectNumber = int(engine::runtime::clock().random32() % 3) + 1;

  for (int box = 1; box <= kBoxes; ++box) addBox(box);
  // The order matters: addBox writes revealOrder as 1, 2, 3, the shuffle mixes it, and
  // throwOffCovers moves the boxes to match.
  Shuffle(revealOrder, kBoxes);
  throwOffCovers();
  addTicks();
}

void phase_4_guess_objects::addBox(int box) {
  auto body = Sprite::create("p7_box_1.png");
  // Scale 0 hides the box and everything attached to it until it grows at 1 s.
  body->setScale(0);
  body->setPosition(slotPositions[box]);
  Sprite* boxSprite = playLayer->addChild(std::move(body), 5);
  boxes[box] = boxSprite;

  std::string image;
  if (box == 1) {
    image = shell::objectPictureName(letter, rightObjectNumber);
  } else {
    // Two different entries can give the same letter. For letter 5, entry 4 would be 5 itself and
    // becomes 6, and entry 5 is 6 as well. Using the box number as the object number still keeps
    // the two pictures apart.
    distractorLetter = guess_object::distractorLetter(letter, value_4[box - 1]);
    image = shell::objectPictureName(distractorLetter, box);
  }
  // Children are placed in the box's own unscaled space, so the offsets below carry no layout
  // units; the box's scale applies to them all.
  const engine::Size size = boxSprite->getContentSize();
  auto object = Sprite::create(image);
  object->setPosition(size.width / 2, size.height / 2 + 50);
  objectPictures[box] = boxSprite->addChild(std::move(object));

  // The overlay is the front of the box; the cover hides the picture until
  // it is thrown off.
  const Vec2 frontAt{size.width / 2, size.height - 150};
  auto overlay = Sprite::create("p7_box_2.png");
  overlay->setPosition(frontAt);
  boxOverlays[box] = boxSprite->addChild(std::move(overlay));
  auto cover = Sprite::create("p7_box3.png");
  cover->setPosition(frontAt);
  boxCovers[box] = boxSprite->addChild(std::move(cover));

  revealOrder[box - 1] = box;

  auto grow = EaseBackOut::create(ScaleTo::create(0.5f, shell::meanUnit()));
  // The hop begins after the 1 s delay, by which time throwOffCovers has moved the box, so it hops
  // in its final slot.
  boxSprite->runAction(
      Sequence::create(DelayTime::create(1), Spawn::create(hopInPlace(0.5f, 20), std::move(grow))));
}

void phase_4_guess_objects::throwOffCovers() {
  for (int k = 1; k <= kBoxes; ++k) {
    // Here k is the slot and box is what stands in it. With revealOrder 3, 1, 2, box 3 goes to
    // slot 1, box 1 with the right object to slot 2, and box 2 to slot 3.
    const int box = revealOrder[k - 1];
    // Before the boxes are ever seen, so the child only sees the shuffled row.
    boxes[box]->setPosition(slotPositions[k]);

    Sprite* cover = boxCovers[box];
    const Vec2 below{cover->getPositionX(), cover->getPositionY() - 1024};
    // Going by slot, the covers leave from left to right at 1.92, 2.04 and 2.16 s.
    cover->runAction(Sequence::create(
        DelayTime::create(1.8f), DelayTime::create(0.12f * k),
        Spawn::create(hopInPlace(0.5f, 40), EaseBackIn::create(MoveTo::create(0.5f, below)))));
    // A separate chain, so the sounds keep a slightly wider spacing than the covers: 1.95, 2.10
    // and 2.25 s.
    cover->runAction(Sequence::create(DelayTime::create(1.8f), DelayTime::create(0.15f * k),
                                      CallFunc::create([] { shell::playEffect(kEntrySound); })));
  }
}

void phase_4_guess_objects::addTicks() {
  auto right = Sprite::create("p6_right_tick.png");
  right->setPosition(kParked, kParked);
  right->setScale(0);
  rightTick = playLayer->addChild(std::move(right), 5);
  // Box 1 gets no wrong tick, so wrongTicks[1] stays null and must not be used.
  for (int box = 2; box <= kBoxes; ++box) {
    auto wrong = Sprite::create("p6_wrong_tick.png");
    wrong->setPosition(kParked, kParked);
    wrong->setScale(0);
    wrongTicks[box] = playLayer->addChild(std::move(wrong), 5);
  }
}

void phase_4_guess_objects::Generate_Random_Number() {
  // The 26 entries run from 0 to 25, the range that guess_object::distractorLetter accepts.
  shell::Generate_Random_Number(value_4, 26, shell::PermutationLog::kEachEntry);
}

void phase_4_guess_objects::Shuffle(int* values, int count) { shell::Shuffle(values, count); }

void phase_4_guess_objects::swap(int* a, int* b) { shell::swap(a, b); }

// --- Touches -----------------------------------------------------------

bool phase_4_guess_objects::onTouchBegan(Touch* touch, Event* event) {
  Screen::onTouchBegan(touch, event);
  if (shell::isBusy(background)) return true;

  if (homeControl->getBoundingBox().containsPoint(touchPoint)) {
    shell::leaveThroughControl(*this, homeControl, kTapSound, shell::screen_name::kLevelScreen);
  } else if (shell::takeNextControl(nextControl, touchPoint)) {
    shell::leaveThroughControl(*this, homeControl, kNextSound,
                               shell::activities::screenAfter(kLevel));
  } else if (letterPicture->getBoundingBox().containsPoint(touchPoint) &&
             letterPicture->getNumberOfRunningActions() == 0) {
    popLetter();
  }

  for (int box = 1; box <= kBoxes; ++box) {
    const engine::Rect bounds = boxes[box]->getBoundingBox();
    // The centre comes from the bounding box, so it follows the slot that the box was dealt to.
    const Vec2 centre{(bounds.minX() + bounds.maxX()) / 2, (bounds.minY() + bounds.maxY()) / 2};
    if (!shell::touchSquareMeetsBox(touchPoint, centre) ||
        boxes[box]->getNumberOfRunningActions() > 0) {
      continue;
    }
    tapBox(box);
    // At most one box answers a touch; if several are in reach, the lowest-numbered one at rest
    // wins.
    break;
  }
  return true;
}

void phase_4_guess_objects::onTouchMoved(Touch* touch, Event* event) {
  Screen::onTouchMoved(touch, event);
}

void phase_4_guess_objects::onTouchEnded(Touch* touch, Event* event) {
  Screen::onTouchEnded(touch, event);
}

void phase_4_guess_objects::popLetter() {
  const float px = POSITION_X(), py = POSITION_Y();
  shell::playEffect(kTapSound);
  // The steps add up to 0.15 + 0.2 + 0.2 + 0.35 + 0.5 = 1.4 s, and the letter cannot be popped
  // again before they end.
  letterPicture->runAction(
      Sequence::create(EaseBackOut::create(ScaleTo::create(0.15f, 0)),
                       EaseBackOut::create(ScaleTo::create(0.2f, 1.1f * px, 1.1f * py)),
                       Spawn::create(RotateBy::create(0.2f, 360),
                                     EaseBackOut::create(ScaleTo::create(0.15f, px, py))),
                       EaseBackOut::create(hopInPlace(0.35f, 20)), DelayTime::create(0.5f)));
  // 0.55 s is the moment the spin finishes, so the boxes can be tapped again while the letter is
  // still hopping.
  background->runAction(DelayTime::create(0.55f));
  // Has to come before voiceId is overwritten, or the earlier sound could no longer be stopped.
  stopVoice();
  voiceId = shell::playEffect(shell::letterNameSound(letter));
}

void phase_4_guess_objects::tapBox(int box) {
  stopVoice();
  // The mark on the right tick means the question is settled. From then on a box tap only stops
  // the voice and holds touches off briefly. The box number is tested before wrongTicks is read,
  // because box 1 has no entry there.
  const bool answered = !shell::isUnmarked(*rightTick);
  if (box == 1 && !answered) {
    answerRight();
  } else if (box != 1 && shell::isUnmarked(*wrongTicks[box]) && !answered) {
    answerWrong(box);
  }
  // Runs after any box tap, including one that changes nothing. After a right answer it runs
  // beside the longer 1 s delay.
  background->runAction(DelayTime::create(0.5f));
}

void phase_4_guess_objects::answerRight() {
  objectPictures[1]->runAction(EaseBackOut::create(hopInPlace(0.4f, 25)));
  // Marked at once, not when the tick has grown, so another tap already finds the question
  // answered.
  shell::mark(*rightTick);
  // celebrate() runs 0.3 s after the tap, when the tick is full size, and complete() at 1.1 s.
  rightTick->runAction(Sequence::create(
      ScaleTo::create(0.3f, shell::meanUnit()), CallFunc::create([this] { celebrate(); }),
      DelayTime::create(0.8f), CallFunc::create([this] { complete(); })));
  // Brings the tick in from its parking place. Tick and box share the play layer, so the position
  // carries over directly, and the scaling started above does not affect it.
  rightTick->setPosition(boxes[1]->getPosition());
  voiceId = shell::playEffect(kRightSound);
  background->runAction(DelayTime::create(1));
}

void phase_4_guess_objects::answerWrong(int box) {
  Sprite* mark = wrongTicks[box];
  // Each wrong box keeps its own mark, so it is judged once while the other boxes stay open.
  shell::mark(*mark);
  mark->runAction(ScaleTo::create(0.3f, shell::meanUnit()));
  mark->setPosition(boxes[box]->getPosition());
  voiceId = shell::playEffect(kWrongSound);
}

// --- Key ---------------------------------------------------------------

void phase_4_guess_objects::onKeyReleased(engine::input::KeyCode key, Event* event) {
  (void)event;
  if (key != engine::input::kKeyBack) return;
  shell::leaveOnBackKey(*background, shell::screen_name::kLevelScreen,
                        engine::TransitionKind::kFlipY, shell::BackKeyLock::kLockGuard);
}

// --- Call-backs --------------------------------------------------------

void phase_4_guess_objects::celebrate() {
  celebrationParticles->resetSystem();
  voiceId = shell::playEffect(kCelebrationSound);
  celebrationParticles->setPosition(rightTick->getPosition());
  // Names the object shown in box 1, which addBox picked with the same two numbers. voiceId ends
  // up with this word, so a later tap cuts the word and not the celebration sound.
  voiceId = shell::playEffect(shell::objectWordSound(letter, rightObjectNumber));
}

// Needs no first-time check: the chain that calls it starts only while the right tick is unmarked,
// so it runs once per question.
void phase_4_guess_objects::complete() {
  shell::showNextControl(nextControl, shell::WideLayout::kSqueezedScreen);
  progress::recordCompletion(kLevel);
}

// voiceId is not cleared here, so it keeps the last id until another sound is stored.
void phase_4_guess_objects::stopVoice() { shell::stopEffect(voiceId); }
