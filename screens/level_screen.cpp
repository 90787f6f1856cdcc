/*
 * Shows the level pictures, lets them drop in and rock, and takes a tap on one to the letter
 * picker. The background doubles as the screen's lock: touches are ignored while it is busy, and
 * choosing a level locks it again. A choice stores which_level, sets off the burst and runs a
 * press pulse, whose call-back changes the screen. The home control and the back key lead to the
 * main screen instead.
 */
#include "screens/level_screen.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/runtime/runtime.h"
#include "screens/selection_controls.h"
#include "shell/activities.h"
#include "shell/backdrop.h"
#include "shell/endless_actions.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/press_pulse.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"
#include "shell/sound_effects.h"
#include "shell/sound_names.h"

using engine::actions::DelayTime;
using engine::actions::EaseOut;
using engine::actions::MoveTo;
using engine::actions::RotateTo;
using engine::actions::Sequence;
using engine::input::Event;
using engine::input::Touch;
using engine::render::ParticleSystem;
using engine::render::Sprite;

namespace {

constexpr int kLevels = shell::activities::kCount;
// The last picture to land, level 4, does so after 1 + 0.4 + 1 = 2.4 s, just within this time.
// Longer delays or moves in addLevelPicture need a longer time here.
constexpr float kEntryBusySeconds = 2.5f;
constexpr float kChoiceBusySeconds = 3.5f;
// How far above its resting place a level picture starts.
constexpr float kDropHeight = 1024;

struct LevelPlace {
  float x, y;           // resting position of the anchor, design units
  // Given as a fraction of the picture's size; the picture also turns about this point, so it
  // swings like something hung on a nail.
  engine::Vec2 anchor;  // where the picture hangs from
  float rotation;       // degrees, at rest
};

// Entry 0 is an unused filler, so that a level number from 1 indexes the table directly.
constexpr LevelPlace kPlaces[kLevels + 1] = {
    {},
    {335, 763, {0.5f, 1}, 0},
    {825, 763, {0.5f, 1}, 0},
    {238, 439, {0.359f, 0.9f}, 20},
    {722, 439, {0.359f, 0.9f}, 20},
};

}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> Level_screen::createScene() {
  return shell::createScreenScene<Level_screen>(shell::screen_name::kLevelScreen);
}

std::unique_ptr<Level_screen> Level_screen::create() { return shell::createScreen<Level_screen>(); }

// --- Creation ----------------------------------------------------------

bool Level_screen::init() {
  if (!Layer::init()) return false;
  const float mean = shell::meanUnit();

  background = shell::addBackdrop(*this, "ls_bg.png", "bg_sparkle.plist", kEntryBusySeconds);
  homeControl = screens::addCornerControl(*this, "common_home.png", 0, 4);

  for (int level = 1; level <= kLevels; ++level) addLevelPicture(level);

  auto burst = ParticleSystem::create("trainEndParticles.plist");
  burst->setScale(mean);
  celebration = addChild(std::move(burst), 100);
  // Stopped as soon as it is added, so no particles fly until chooseLevel sets the burst off at
  // the chosen picture.
  celebration->stopSystem();

  if (isIphone5) shell::squeezeForWideScreen(*this, *background);

  registerListeners();
  return true;
}

// Hangs the picture above the window; it drops in after 1 s (0.1 s later
// for each level) and then rocks by 10 degrees each way with a pause.
void Level_screen::addLevelPicture(int level) {
  // `level` must be 1 to kLevels, since it indexes both kPlaces and levelPictures.
  const LevelPlace& place = kPlaces[level];
  const float px = POSITION_X(), py = POSITION_Y();
  auto picture = Sprite::create(shell::activities::ofLevel(level)->card);
  picture->setAnchorPoint(place.anchor);
  picture->setScale(px, py);
  Sprite* sprite = addChild(std::move(picture), 5);
  sprite->setRotation(place.rotation);
  sprite->setPosition(place.x * px, place.y * py + kDropHeight);

  const float r = sprite->getRotation();
  // 4, 5 or 6 seconds, drawn once for each picture and kept for all its rounds, so the pictures
  // tend to drift out of step.
  const float pause = 4.0f + float(engine::runtime::clock().random32() % 3u);
  // Takes off the same unscaled drop that was added above, so the picture lands on place.y * py at
  // any screen scale.
  const engine::Vec2 rest{sprite->getPositionX(), sprite->getPositionY() - kDropHeight};
  // The angles are absolute: a picture resting at 20 degrees goes to 10, to 30 and back to 20, so
  // repeating the round adds up no error.
  auto rocking = Sequence::create(RotateTo::create(1, r - 10), RotateTo::create(1, r + 10),
                                  RotateTo::create(1, r), DelayTime::create(pause));
  // The endless rocking has to be the last step, as nothing placed after it would get its turn.
  sprite->runAction(Sequence::create(DelayTime::create(1), DelayTime::create(0.1f * float(level)),
                                     EaseOut::create(MoveTo::create(1, rest), 1),
                                     shell::endlessly(std::move(rocking))));
  levelPictures[level] = sprite;
}

// --- Touches -----------------------------------------------------------

bool Level_screen::onTouchBegan(Touch* touch, Event* event) {
  // Called before the busy test, so the base class gets the touches this screen ignores as well.
  Screen::onTouchBegan(touch, event);
  if (shell::isBusy(background)) return true;

  if (const int level = levelAtTouch()) chooseLevel(level);

  if (homeControl->getBoundingBox().containsPoint(touchPoint)) {
    screens::leaveThroughCornerControl(*this, *homeControl, shell::screen_name::kMainScreen,
                                       engine::TransitionKind::kFlipX);
  }
  return true;
}

// The touch counts as a square of 200 units above and right of the touch
// point, the level as a square of 200 units whose corner sits 150 units
// above the bottom of its picture, at the picture's middle.
int Level_screen::levelAtTouch() const {
  // Both squares are 200 wide, so a hit reaches 200 units to either side of the level's corner:
  // with a scale of 1, a corner at x 335 answers touches from about 135 to 535.
  const float width = 200 * POSITION_X(), height = 200 * POSITION_Y();
  const engine::Rect touchRect = screens::rectFromCorner(touchPoint, width, height);
  // Where the squares of two levels both meet the touch, the lower number wins; 0 tells
  // onTouchBegan that no level was hit.
  for (int level = 1; level <= kLevels; ++level) {
    const engine::Rect box = levelPictures[level]->getBoundingBox();
    const engine::Vec2 corner{(box.minX() + box.maxX()) / 2, box.minY() + 150};
    if (touchRect.intersectsRect(screens::rectFromCorner(corner, width, height))) return level;
  }
  return 0;
}

void Level_screen::chooseLevel(int level) {
  shell::playEffect(shell::sound::kTapButton);
  // Whichever level is tapped, the first picture stops rocking.
  levelPictures[1]->stopAllActions();
  // Stopping in mid-swing would leave the picture tilted; 0 is the first level's resting angle in
  // kPlaces.
  levelPictures[1]->setRotation(0);
  which_level = level;

  Sprite* picture = levelPictures[level];
  screens::celebrateAt(*celebration, {picture->getPositionX(), picture->getPositionY() - 140});

  // Must start after the stopAllActions above: when level 1 is chosen, that call would otherwise
  // end this pulse too, and the letter picker would never open.
  picture->runAction(shell::pressPulse(0.9f, 0.3f, [this] { startLetterPicker(); }));
  // Keeps a second tap from choosing again while the pulse and the change of screen are under way.
  shell::lockFor(background, kChoiceBusySeconds);
}

// --- Key ---------------------------------------------------------------

void Level_screen::onKeyReleased(engine::input::KeyCode key, Event* event) {
  (void)event;
  if (key == engine::input::kKeyBack) {
    shell::leaveOnBackKey(*background, shell::screen_name::kMainScreen,
                          engine::TransitionKind::kFlipX, shell::BackKeyLock::kLockGuard);
  }
}

// --- Call-backs --------------------------------------------------------

void Level_screen::startLetterPicker() {
  shell::changeToScreen(shell::screen_name::kSublevelScreen, engine::TransitionKind::kSlideInR, 1);
}
