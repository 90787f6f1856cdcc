/*
 * Plays a scripted opening and then answers taps on what it showed. The opening is several action
 * sequences started together while init runs, so only their delays keep drop, exchange and opening
 * in step, and changing one duration means checking the others. Box, object and word share one
 * number, while revealOrder decides slot and opening turn. Afterwards onTouchBegan sends a touch
 * to a control, the letter or a box, held back by the background's gate and by actions still
 * running on the pictures. Box taps are counted until complete shows the next control and writes
 * the record.
 */
#include "activities/picture_words/phase_2_words.h"

#include "activities/picture_words/letter_content.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/geometry.h"
#include "screens/progress_store.h"
#include "shell/activities.h"
#include "shell/activity_controls.h"
#include "shell/asset_names.h"
#include "shell/backdrop.h"
#include "shell/endless_actions.h"
#include "shell/globals.h"
#include "shell/hit_squares.h"
#include "shell/layout.h"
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
using engine::actions::MoveBy;
using engine::actions::MoveTo;
using engine::actions::RotateBy;
using engine::actions::ScaleTo;
using engine::actions::Sequence;
using engine::actions::Spawn;
using engine::input::Event;
using engine::input::Touch;
using engine::render::Sprite;

namespace {
// This activity's level (shell/activities.h).
constexpr int kLevel = 2;

constexpr auto& kLetterTapSound = shell::sound::kTapButton;
constexpr auto& kEntrySound = shell::sound::kToolEntryExit;
constexpr float kEntryCueSeconds = 0.25f;
// Covers the whole opening: the last box opens at 4.4 s and its object takes 0.5 s to grow, ending
// at 4.9 s. Lengthen this along with any delay in tradePlacesAndOpen.
constexpr float kOpeningGateSeconds = 5;
// Shorter than the letter's own 1 s tap sequence: the controls answer again after 0.55 s, the
// letter and the boxes only once that sequence has ended.
constexpr float kLetterTapGateSeconds = 0.55f;
// Another box can be tapped after 0.5 s, but the same box only after its 1 s sequence.
constexpr float kBoxTapGateSeconds = 0.5f;
// Boxes wait above the top edge before they drop.
constexpr float kDropHeight = 1024;

}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> phase_2_words::createScene() {
  return shell::createScreenScene<phase_2_words>(shell::screen_name::kPictureWords);
}

std::unique_ptr<phase_2_words> phase_2_words::create() {
  return shell::createScreen<phase_2_words>();
}

// --- Creation ----------------------------------------------------------

bool phase_2_words::init() {
  if (!Layer::init()) return false;

  background = shell::addBackdrop(*this, "p2_bg.png", "Sky_star.plist", kOpeningGateSeconds);
  addClouds();
  create_playarea();
  homeControl = shell::addHomeControl(*this, 0, shell::WideLayout::kSqueezedScreen);
  nextControl = shell::addNextControl(*this, 0, shell::WideLayout::kSqueezedScreen);

  if (isIphone5) shell::squeezeForWideScreen(*this, *background);

  // Comes last, when the controls, letter and boxes that the handlers dereference have been
  // created.
  registerListeners();
  return true;
}

void phase_2_words::addClouds() {
  const float mean = shell::meanUnit();

  // The drift's end is fixed here; after its first crossing the cloud jumps
  // back to -100, not to where it began, so later crossings are shorter.
  auto first = Sprite::create("p2_cloud.png");
  const Vec2 firstStart{-500 * POSITION_X(), 665 * POSITION_Y() + 50};
  first->setPosition(firstStart);
  first->setScale(0.7f * mean);
  first->runAction(shell::endlessly(shell::cloudCrossing(firstStart, 2000, 60, -100 * POSITION_X(),
                                                         6.5f, shell::CloudRest::kBeforeCrossing)));
  addChild(std::move(first));

  auto second = Sprite::create("p2_cloud.png");
  const Vec2 secondStart{-200 * POSITION_X(), 658 * POSITION_Y() + 50};
  second->setPosition(secondStart);
  second->setScale(0.85f * mean);
  second->runAction(shell::endlessly(shell::cloudCrossing(secondStart, 2000, 50, secondStart.x, 6,
                                                          shell::CloudRest::kAfterCrossing)));
  addChild(std::move(second));
}

void phase_2_words::create_playarea() {
  auto layer = std::make_unique<engine::Layer>();
  layer->init();
  // The layer passes into the scene tree; playLayer only points at it, as the other sprite members
  // do at their nodes.
  playLayer = addChild(std::move(layer));

  // addGiftBoxes must come before the next two calls, which read the boxes, slots and order it
  // fills in.
  addLetter();
  addGiftBoxes();
  dropBoxesIn();
  tradePlacesAndOpen();
}

// After 1.5 s the letter picture spins in with the entry cue; its name
// follows 0.5 s later.
void phase_2_words::addLetter() {
  const float mean = shell::meanUnit();
  auto letter = Sprite::create(picture_words::letterPictureName(which_alphabate_select));
  letter->setPosition(536 * POSITION_X(), 601 * POSITION_Y());
  letter->setScale(0);
  letterPicture = playLayer->addChild(std::move(letter));

  // Captured by value below, because the call-back runs 2 s later, long after this function has
  // returned.
  const std::string letterName = shell::letterNameSound(which_alphabate_select);
  runAction(Sequence::create(
      DelayTime::create(1.5f), CallFunc::create([] { shell::playEffect(kEntrySound); }),
      DelayTime::create(0.5f), CallFunc::create([letterName] { shell::playEffect(letterName); })));

  // The letter counts as busy for 2.5 s from the start. Two full turns (720 degrees) leave it
  // upright, and the jump by {0, 0} lands where it began.
  letterPicture->runAction(
      Sequence::create(DelayTime::create(1.5f),
                       Spawn::create(ScaleTo::create(0.5f, mean), RotateBy::create(0.5f, 720)),
                       Spawn::create(JumpBy::create(0.5f, {0, 0}, 20, 1),
                                     EaseBackOut::create(ScaleTo::create(0.5f, mean)))));
}

void phase_2_words::addGiftBoxes() {
  const float mean = shell::meanUnit();
  // The columns are 341 units apart, with the outer two drawn 15 towards the middle. With a unit
  // of 1 the slots stand at x = 185, 511 and 837.
  slotPositions[1] = {170 * POSITION_X() + 15, 295 * POSITION_Y()};
  slotPositions[2] = {511 * POSITION_X(), 295 * POSITION_Y()};
  slotPositions[3] = {852 * POSITION_X() - 15, 295 * POSITION_Y()};

  for (int i = 1; i <= kBoxes; ++i) {
    auto box = Sprite::create("p2_gift_close.png");
    box->setScale(mean);
    // Starts exactly kDropHeight above its slot, the distance dropBoxesIn takes off again, so box
    // i lands on slot i before the exchange.
    box->setPosition(slotPositions[i].x, slotPositions[i].y + kDropHeight);
    giftBoxes[i] = playLayer->addChild(std::move(box), 5);

    auto object = Sprite::create(shell::objectPictureName(which_alphabate_select, i));
    const engine::Size boxSize = giftBoxes[i]->getContentSize();
    // A child of the box, so this position is in the box's own space and the object travels with
    // it through every move.
    object->setPosition(boxSize.width / 2, boxSize.height / 2 - 55);
    object->setScale(0);
    objectPictures[i] = giftBoxes[i]->addChild(std::move(object));
    revealOrder[i] = i;
  }
  // Starts at element 1 to leave the unused index 0 out. If the order becomes 3, 1, 2, box 3 goes
  // to slot 1 and opens first, box 1 to slot 2, box 2 to slot 3.
  shell::Shuffle(&revealOrder[1], kBoxes);
}

// Drops start at 1.1, 1.2 and 1.3 s and take 0.5 s. The last box therefore lands at 1.8 s, just
// when tradePlacesAndOpen starts moving them; a slower drop would have two moves pulling at one
// box.
void phase_2_words::dropBoxesIn() {
  for (int i = 1; i <= kBoxes; ++i) {
    giftBoxes[i]->runAction(Sequence::create(
        DelayTime::create(1), DelayTime::create(0.1f * i),
        Spawn::create(SoundAction::create(kEntrySound, kEntryCueSeconds),
                      EaseBackOut::create(MoveBy::create(0.5f, {0, -kDropHeight})))));
  }
}

// Each box moves to the slot of its place in the reveal order; the last
// one's sequence carries on with the opening of all three, left to right.
void phase_2_words::tradePlacesAndOpen() {
  auto moveToSlot = [this](int slot) {
    return EaseBackOut::create(MoveTo::create(0.5f, slotPositions[slot]));
  };

  // Only this box carries the cue, so the joint move sounds once. The second move to the same slot
  // goes nowhere and holds the box there for another 0.5 s.
  giftBoxes[revealOrder[1]]->runAction(Sequence::create(
      DelayTime::create(1.8f),
      Spawn::create(SoundAction::create(kEntrySound, kEntryCueSeconds), moveToSlot(1)),
      moveToSlot(1)));

  giftBoxes[revealOrder[2]]->runAction(
      Sequence::create(DelayTime::create(1.8f), moveToSlot(2), moveToSlot(2)));

  // The moves end at 2.8 s, and the boxes open at 3.1, 3.6 and 4.4 s. The call-backs look the
  // boxes up in revealOrder when they fire, so the order must not change after the shuffle.
  giftBoxes[revealOrder[3]]->runAction(Sequence::create(
      DelayTime::create(1.8f), moveToSlot(3), moveToSlot(3), DelayTime::create(0.3f),
      CallFunc::create([this] { openBox(revealOrder[1]); }), DelayTime::create(0.5f),
      CallFunc::create([this] { openBox(revealOrder[2]); }), DelayTime::create(0.8f),
      CallFunc::create([this] { openBox(revealOrder[3]); })));
}

// The reveal is not put in the jump's action: an action run from a call-back
// takes its first step a frame later, and the box should open on time.
void phase_2_words::openBox(int box) {
  giftBoxes[box]->runAction(JumpBy::create(0.5f, {0, 0}, 25, 1));
  reveal(box);
}

// Only the texture changes, so the box keeps its place, its child and the hop in progress. The
// word's id is not kept in voiceId, so a later tap does not stop it.
void phase_2_words::reveal(int box) {
  shell::playEffect(kEntrySound);
  giftBoxes[box]->setTexture("p2_gift_open.png");
  objectPictures[box]->runAction(ScaleTo::create(0.5f, shell::meanUnit()));
  shell::playEffect(shell::objectWordSound(which_alphabate_select, box));
}

// --- Touches -----------------------------------------------------------

bool phase_2_words::onTouchBegan(Touch* touch, Event* event) {
  // Must run first: the tests below read touchPoint, which this class does not set itself.
  Screen::onTouchBegan(touch, event);
  if (shell::isBusy(background)) return true;

  if (homeControl->getBoundingBox().containsPoint(touchPoint)) {
    shell::leaveThroughControl(*this, homeControl, shell::sound::kOtherButton,
                               shell::screen_name::kLevelScreen);
  } else if (shell::takeNextControl(nextControl, touchPoint)) {
    shell::leaveThroughControl(*this, homeControl, shell::sound::kOtherButton,
                               shell::activities::screenAfter(kLevel));
  }

  // An idle letter is required, which rules out a second tap while it is still shrinking or
  // resting.
  if (letterPicture->getBoundingBox().containsPoint(touchPoint) &&
      letterPicture->getNumberOfRunningActions() == 0) {
    tapLetter();
  }

  // tapLetter has just given the letter an action, so the same touch cannot also tap a box. Where
  // two hit squares overlap, the lower box number wins.
  for (int i = 1; i <= kBoxes; ++i) {
    if (touchMeetsBox(i) && letterPicture->getNumberOfRunningActions() == 0 &&
        giftBoxes[i]->getNumberOfRunningActions() == 0) {
      tapBox(i);
      break;
    }
  }
  return true;
}

// --- Key ---------------------------------------------------------------

void phase_2_words::onKeyReleased(engine::input::KeyCode key, Event* event) {
  (void)event;
  if (key != engine::input::kKeyBack) return;
  shell::leaveOnBackKey(*background, shell::screen_name::kLevelScreen,
                        engine::TransitionKind::kFlipY, shell::BackKeyLock::kNone);
}

// --- Call-backs --------------------------------------------------------

void phase_2_words::tapLetter() {
  shell::playEffect(kLetterTapSound);
  const float x = POSITION_X(), y = POSITION_Y();
  // Shrinks away, swells to 1.1 and settles. The closing 0.5 s delay shows nothing but keeps the
  // letter busy, for 1 s in all.
  letterPicture->runAction(
      Sequence::create(EaseBackOut::create(ScaleTo::create(0.15f, 0)),
                       EaseBackOut::create(ScaleTo::create(0.2f, 1.1f * x, 1.1f * y)),
                       EaseBackOut::create(ScaleTo::create(0.15f, x, y)), DelayTime::create(0.5f)));
  shell::lockFor(background, kLetterTapGateSeconds);
  // Stop before playing: the next line overwrites voiceId, and the old sound could no longer be
  // reached.
  shell::stopEffect(voiceId);
  voiceId = shell::playEffect(shell::letterNameSound(which_alphabate_select));
}

bool phase_2_words::touchMeetsBox(int box) const {
  // Only the centre of the bounds is passed on, so the picture's size does not set the size of the
  // hit square.
  const engine::Rect bounds = giftBoxes[box]->getBoundingBox();
  return shell::touchSquareMeetsBox(
      touchPoint, {bounds.minX() + bounds.size.width / 2, bounds.minY() + bounds.size.height / 2});
}

// Counts taps, not different boxes: three taps on one box complete the activity too. The count
// stops at 3, so completesNow is true on the third tap alone and a fourth changes nothing.
void phase_2_words::tapBox(int box) {
  bool completesNow = false;
  if (tapCount < kBoxes) {
    ++tapCount;
    completesNow = tapCount == kBoxes;
  }
  shell::stopEffect(voiceId);
  // A full turn, so the object ends upright however often it is tapped.
  objectPictures[box]->runAction(EaseBackOut::create(RotateBy::create(0.5f, 360)));
  const float x = POSITION_X(), y = POSITION_Y();
  giftBoxes[box]->runAction(
      Sequence::create(EaseBackOut::create(ScaleTo::create(0.25f, 0.8f * x, 0.8f * y)),
                       EaseBackOut::create(ScaleTo::create(0.25f, x, y)), DelayTime::create(0.5f)));
  shell::lockFor(background, kBoxTapGateSeconds);
  voiceId = shell::playEffect(shell::objectWordSound(which_alphabate_select, box));
  if (completesNow) complete();
}

// Has no guard of its own; tapBox sees to it that it runs once per screen.
void phase_2_words::complete() {
  shell::showNextControl(nextControl, shell::WideLayout::kSqueezedScreen);
  progress::recordCompletion(kLevel);
}
