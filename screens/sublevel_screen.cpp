/*
 * Builds the letter picker and turns a tap on an open letter into the start of an activity. init
 * lays out the letter pictures with their locks, then opens letters from the progress records, so
 * the grid must exist before centreLastRow or openLetter runs. Whether a letter is open is held as
 * a mark on its picture, which letterAtTouch reads. The background node carries the busy state
 * that holds touches back. A choice is stored in which_alphabate_select, and the pulse's call-back
 * then picks the screen from which_level.
 */
#include "screens/sublevel_screen.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "host/ad_calls.h"
#include "screens/progress_store.h"
#include "screens/selection_controls.h"
#include "shell/activities.h"
#include "shell/backdrop.h"
#include "shell/endless_actions.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/letter_rules.h"
#include "shell/opacity_mark.h"
#include "shell/press_pulse.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"
#include "shell/sound_action.h"
#include "shell/sound_effects.h"
#include "shell/sound_names.h"

using engine::actions::DelayTime;
using engine::actions::EaseBackOut;
using engine::actions::JumpBy;
using engine::actions::ScaleTo;
using engine::actions::Sequence;
using engine::actions::Spawn;
using engine::input::Event;
using engine::input::Touch;
using engine::render::ParticleSystem;
using engine::render::Sprite;

namespace {

constexpr int kLetters = progress::kLetters;
constexpr float kEntryBusySeconds = 4;
constexpr float kChoiceBusySeconds = 5;

// The grid, in plain design units: six columns, rows 109 apart, each
// letter placed by its bottom-right corner.
constexpr float kGridLeft = 243;
constexpr float kGridTop = 660;
constexpr float kColumnStep = 120;
constexpr float kRowStep = 109;
constexpr int kColumns = shell::letters::kPickerColumns;

// Where a letter's lock sits in the letter picture's own space.
engine::Vec2 lockPlace(float letterWidth, float letterHeight) {
  return {letterWidth / 2 + 35, letterHeight - 80};
}

}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> sublevel_screen::createScene() {
  return shell::createScreenScene<sublevel_screen>(shell::screen_name::kSublevelScreen);
}

std::unique_ptr<sublevel_screen> sublevel_screen::create() {
  return shell::createScreen<sublevel_screen>();
}

// --- Creation ----------------------------------------------------------

bool sublevel_screen::init() {
  if (!Layer::init()) return false;
  const float mean = shell::meanUnit();

  host::showFullScreenAd();

  background = shell::addBackdrop(*this, "ls_sub_bg.png", "bg_sparkle.plist", kEntryBusySeconds);
  // The forward arrow, mirrored to point back.
  backControl = screens::addCornerControl(*this, "common_next.png", 10, 6);
  backControl->setFlippedX(true);

  addLetterGrid();
  openLetter(1);
  centreLastRow();

  const auto open = progress::readOpenLetters();
  for (int letter = 2; letter <= kLetters; ++letter) {
    if (open[letter]) openLetter(letter);
  }

  auto burst = ParticleSystem::create("trainEndParticles.plist");
  burst->setScale(0.5f * mean);
  celebration = addChild(std::move(burst), 100);
  // Stopped at once so that nothing bursts on entry; chooseLetter hands this same system to
  // celebrateAt.
  celebration->stopSystem();

  if (isIphone5) shell::squeezeForWideScreen(*this, *background);

  registerListeners();
  return true;
}

// The letters pop in one after another, 0.1 s apart, each with the entry
// sound, and later hop now and then, staggered the same way.
void sublevel_screen::addLetterGrid() {
  const float mean = shell::meanUnit();
  engine::Vec2 place{kGridLeft, kGridTop};
  for (int letter = 1; letter <= kLetters; ++letter) {
    auto picture = Sprite::create("Subls_alpha_" + std::to_string(letter) + ".png");
    picture->setAnchorPoint({1, 0});
    picture->setPosition(place);
    picture->setScale(0);
    Sprite* sprite = addChild(std::move(picture));
    // Each letter starts out closed; openLetter takes the mark off again.
    shell::mark(*sprite);

    // Six letters fill a row: letter 6 stands at x 243 + 5 * 120 = 843, y 660, and letter 7 starts
    // the next row at x 243, y 551.
    if (letter % kColumns == 0) {
      place = {kGridLeft, place.y - kRowStep};
    } else {
      place.x += kColumnStep;
    }

    // Letter 26 waits 0.8 + 2.6 s and then grows for 0.4 s, so it reaches full size at 3.8 s,
    // within the 4 s of kEntryBusySeconds.
    const float stagger = 0.1f * float(letter);
    // The stagger is part of the repeated sequence, so the periods differ: 16.1 s for letter 1,
    // 18.6 s for letter 26. The jump has no displacement, so a letter lands where it stood.
    auto hop = Sequence::create(DelayTime::create(stagger),
                                EaseBackOut::create(JumpBy::create(1, {0, 0}, 10, 1)),
                                DelayTime::create(15));
    sprite->runAction(
        Sequence::create(DelayTime::create(0.8f), DelayTime::create(stagger),
                         Spawn::create(EaseBackOut::create(ScaleTo::create(0.4f, mean)),
                                       SoundAction::create(shell::sound::kEntryEffect, 0.1f)),
                         DelayTime::create(4), shell::endlessly(std::move(hop))));

    auto lock = Sprite::create("ls_sub_lock.png");
    // The content size does not depend on the scale, so the lock can be placed while the letter is
    // still at scale 0; as a child it then grows and hops with the letter.
    const engine::Size size = sprite->getContentSize();
    lock->setPosition(lockPlace(size.width, size.height));
    lock->setOpacity(255);
    lockPictures[letter] = sprite->addChild(std::move(lock));
    letterPictures[letter] = sprite;
  }
}

// The last two letters, alone in the last row, move under the middle columns.
void sublevel_screen::centreLastRow() {
  constexpr int first = shell::letters::kPickerCentredFirst, last = shell::letters::kLast;
  constexpr int above = shell::letters::kPickerCentredAbove;
  // Positions are read back from the grid, so addLetterGrid must have run; the row above gives x,
  // and y drops by one row step.
  const engine::Vec2 aboveFirst = letterPictures[above]->getPosition();
  const engine::Vec2 aboveLast = letterPictures[above + 1]->getPosition();
  letterPictures[first]->setPosition(aboveFirst.x, aboveFirst.y - kRowStep);
  letterPictures[last]->setPosition(aboveLast.x, aboveLast.y - kRowStep);
  // Both locks share one place, taken from the first picture's width and the last one's height,
  // which replaces the places set in addLetterGrid.
  const engine::Vec2 lock = lockPlace(letterPictures[first]->getContentSize().width,
                                      letterPictures[last]->getContentSize().height);
  lockPictures[first]->setPosition(lock);
  lockPictures[last]->setPosition(lock);
}

// The lock is made transparent rather than removed, so its pointer stays valid for centreLastRow.
// Taking off the mark is what makes the letter answer a tap.
void sublevel_screen::openLetter(int letter) {
  lockPictures[letter]->setOpacity(0);
  shell::unmark(*letterPictures[letter]);
}

// --- Touches -----------------------------------------------------------

bool sublevel_screen::onTouchBegan(Touch* touch, Event* event) {
  Screen::onTouchBegan(touch, event);
  if (shell::isBusy(background)) return true;

  // 0 means that no open letter was hit; it must not reach chooseLetter, because slot 0 of the
  // picture arrays is null.
  if (const int letter = letterAtTouch()) chooseLetter(letter);

  if (backControl->getBoundingBox().containsPoint(touchPoint)) {
    screens::leaveThroughCornerControl(*this, *backControl, shell::screen_name::kLevelScreen,
                                       engine::TransitionKind::kSlideInL);
  }
  return true;
}

// The touch counts as a square of 80 units above and right of the touch
// point, a letter as a square of 100 units whose corner is the middle of
// its picture; the test runs from letter 1 up and stops at the first hit.
int sublevel_screen::letterAtTouch() const {
  const float px = POSITION_X(), py = POSITION_Y();
  // With px at 1, a touch at x 400 covers 400 to 480 and a letter with its middle at m covers m to
  // m + 100, so m from 300 to 480 is a hit. Two columns can fall in that range, and the lower open
  // letter then wins.
  const engine::Rect touchRect = screens::rectFromCorner(touchPoint, 80 * px, 80 * py);
  for (int letter = 1; letter <= kLetters; ++letter) {
    const Sprite* picture = letterPictures[letter];
    const engine::Rect box = picture->getBoundingBox();
    const engine::Vec2 middle{(box.minX() + box.maxX()) / 2, (box.minY() + box.maxY()) / 2};
    // A closed letter is passed over without ending the search, so an open neighbour under the
    // same touch can still be chosen.
    if (touchRect.intersectsRect(screens::rectFromCorner(middle, 100 * px, 100 * py)) &&
        shell::isUnmarked(*picture)) {
      return letter;
    }
  }
  return 0;
}

void sublevel_screen::chooseLetter(int letter) {
  shell::playEffect(shell::sound::kTapButton);
  // This must come before the pulse is started below, or it would stop the pulse and with it the
  // call-back that starts the activity. It also keeps a hop from running against the pulse.
  for (int n = 1; n <= kLetters; ++n) letterPictures[n]->stopAllActions();
  which_alphabate_select = letter;

  Sprite* picture = letterPictures[letter];
  // The picture's position is its bottom-right corner, so the burst is moved left and up, onto the
  // letter.
  screens::celebrateAt(*celebration, {picture->getPositionX() - 40, picture->getPositionY() + 50});

  picture->runAction(shell::pressPulse(1.1f, 0.5f, [this] { startActivity(); }));
  // Keeps a second tap from choosing again while the pulse and the change of screen are under way.
  shell::lockFor(background, kChoiceBusySeconds);
}

// --- Key ---------------------------------------------------------------

void sublevel_screen::onKeyReleased(engine::input::KeyCode key, Event* event) {
  (void)event;
  if (key == engine::input::kKeyBack) {
    shell::leaveOnBackKey(*background, shell::screen_name::kSplashScreenForLevel,
                          engine::TransitionKind::kSlideInL, shell::BackKeyLock::kLockGuard);
  }
}

// --- Call-backs --------------------------------------------------------

void sublevel_screen::startActivity() {
  // A which_level of 2 leads to the kPictureWords screen; outside 1 to 4 ofLevel gives null and
  // the picker stays on screen.
  const shell::activities::Activity* activity = shell::activities::ofLevel(which_level);
  if (!activity) return;
  shell::changeToScreen(activity->screen, engine::TransitionKind::kSlideInR, 1);
}
