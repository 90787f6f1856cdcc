/*
 * Builds the home screen and turns touches on it into button presses. init adds the meadow,
 * clouds, objects, title and buttons in that order and starts their opening timelines; the layer
 * owns the nodes and the members only point at them. A touch reaches the buttons once the
 * background is no longer busy and isParentViewOpen is false. More games and the grown-ups button
 * both end in openParentGate, which notes the door asked for, and the gate reports a right answer
 * to parentGateAnswered. The sound button works on isBG_Sound, a flag shared with the grown-ups'
 * corner.
 */
#include "screens/main_screen.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/runtime/runtime.h"
#include "host/ad_calls.h"
#include "host/host_activity.h"
#include "screens/home_animations.h"
#include "screens/parent_control_view.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/press_pulse.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"
#include "shell/sound_effects.h"
#include "shell/sound_names.h"

using engine::Vec2;
using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::Sequence;
using engine::input::Event;
using engine::input::Touch;
using engine::render::ParticleSystem;
using engine::render::Sprite;

namespace {
// Length of the wait run on the background; the grown-ups button's fade is timed to end with it.
constexpr float kOpeningSeconds = 2.9f;
constexpr int kParentGateZ = 500;
constexpr char kSoundOnImage[] = "hs_soundOn.png";
constexpr char kSoundOffImage[] = "hs_soundOff.png";

engine::audio::AudioEngine& audio() { return engine::runtime::audio(); }

// Off the screen by a whole design width or height: where the opening
// moves start.
constexpr float kOffScreen = 1024;

// The bottom-right corner, in the squeezed layer: about (958, 62) on the
// screen, below the ball and clear of Play's spin and the sound button.
constexpr Vec2 kGrownUpsPlace{1070, 62};
}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> Main_screen::createScene() {
  return shell::createScreenScene<Main_screen>(shell::screen_name::kMainScreen);
}

std::unique_ptr<Main_screen> Main_screen::create() { return shell::createScreen<Main_screen>(); }

// --- Creation ----------------------------------------------------------

bool Main_screen::init() {
  if (!Layer::init()) return false;
  // Set before the add methods run, because addClouds and addButtons read these two for their
  // scales.
  CustomScaleX = POSITION_X();
  CustomScaleY = POSITION_Y();
  const float mean = shell::meanUnit();

  auto bg = Sprite::create("hs_bg.png");
  bg->setPosition(512, 384);
  bg->setScale(mean);
  bg->runAction(DelayTime::create(kOpeningSeconds));
  background = addChild(std::move(bg));

  auto sparkle = ParticleSystem::create("bg_sparkle.plist");
  sparkle->setPosition(384, 512);
  sparkle->setScale(mean);
  addChild(std::move(sparkle));

  addClouds();
  addObjects();

  auto titleSprite = Sprite::create("hs_title.png");
  titleSprite->setPosition(509 * POSITION_X(), 613 * POSITION_Y());
  // No other scale is set here, so the title stays invisible until titleTimeline enlarges it.
  titleSprite->setScale(0);
  title = addChild(std::move(titleSprite));
  title->runAction(home::titleTimeline());

  addButtons();

  host::hideBanner();
  // By the time this fires, addButtons has already set the volume to 0 if music is off, so the
  // track starts silent. Half a second is also well inside the 2.9 s in which the sound button
  // cannot be tapped.
  scheduleOnce([this](float elapsed) { LoadBgMusic(elapsed); }, 0.5f);

  if (isIphone5) shell::squeezeForWideScreen(*this, *background);
  // Last, because the touch handlers use the buttons and the background without a null check.
  registerListeners();
  return true;
}

// At a unit scale of 1 both clouds start at x = 85 - 500 = -415, left of the screen's edge, and
// differ in picture, height and first rest.
void Main_screen::addClouds() {
  const char* const images[] = {"hs_cloud_1.png", "hs_cloud_3.png"};
  const float heights[] = {850, 750};
  for (size_t i = 0; i < clouds.size(); ++i) {
    const Vec2 start{85 * POSITION_X() - 500, heights[i] * POSITION_Y()};
    auto cloud = Sprite::create(images[i]);
    cloud->setPosition(start);
    cloud->setScale(POSITION_X(), CustomScaleY);
    clouds[i] = addChild(std::move(cloud));
    // The second cloud rests first, so it sets off 25 s after the first.
    clouds[i]->runAction(home::cloudDrift(start, i == 1));
  }
}

void Main_screen::addObjects() {
  enum class Motion { kSquash, kSpin, kBlink };
  struct Object {
    float x, y;
    float offScreen;  // starts a screen away: -1 to the left, +1 to the right, 0 in place
    float outwards;   // the side the wide-screen offset pushes it to
    Motion motion;
    float d1, d2;  // the spin loop's directions
  };
  // Row order is picture order: the first row is hs_obj_1.png. The loop counts by objects.size()
  // and not by the table, so the table needs a row for each of the seven slots.
  const Object table[] = {
      {973, 194, +1, +1, Motion::kSquash, 0, 0}, {63, 334, -1, -1, Motion::kSquash, 0, 0},
      {101, 656, 0, -1, Motion::kSpin, +1, -1},  {136, 78, 0, -1, Motion::kSpin, -1, +1},
      {906, 686, 0, +1, Motion::kSpin, -1, +1},  {207, 327, -1, -1, Motion::kBlink, 0, 0},
      {893, 326, +1, +1, Motion::kBlink, 0, 0},
  };
  const double wideOffset = shell::wideOffset(I5_Width);
  for (size_t i = 0; i < objects.size(); ++i) {
    const Object& o = table[i];
    const std::string image = "hs_obj_" + std::to_string(i + 1) + ".png";
    // At a unit scale of 1 and no wide offset, the first object starts at 973 + 1024 = 1997, and
    // its slide of -1024 leads back to 973. The slide does not take back the wide offset, so on a
    // wide screen the object rests further out.
    const Vec2 start{float(o.x * POSITION_X() + o.offScreen * kOffScreen + o.outwards * wideOffset),
                     o.y * POSITION_Y()};
    auto sprite = Sprite::create(image);
    sprite->setPosition(start);
    sprite->setScale(POSITION_X(), POSITION_Y());
    Sprite* object = addChild(std::move(sprite));
    objects[i] = object;
    const float slide = -o.offScreen * kOffScreen;
    switch (o.motion) {
      case Motion::kSquash:
        object->runAction(home::slideInThenSquash(start, slide));
        break;
      case Motion::kSpin:
        // Replaces the scale set above. The spinning rows have offScreen 0, so they already stand
        // in their place and only have to grow.
        object->setScale(0);
        object->runAction(home::growThenSpin(o.d1, o.d2));
        break;
      case Motion::kBlink:
        // Takes the node and two picture names to blink between: for the sixth row hs_obj_6.png
        // and hs_obj_6_1.png.
        object->runAction(home::slideInThenBlink(object, start, slide, image,
                                                 "hs_obj_" + std::to_string(i + 1) + "_1.png"));
        break;
    }
  }
}

// Play, More games and the sound button are placed 1024 above where they rest, and their timelines
// have to bring them down: at a unit scale of 1 Play starts at y = 335 + 1024 = 1359.
void Main_screen::addButtons() {
  const float mean = shell::meanUnit();
  auto play = Sprite::create("hs_play.png");
  play->setPosition(503 * POSITION_X(), 335 * POSITION_Y() + kOffScreen);
  play->setScale(mean);
  playButton = addChild(std::move(play));
  playButton->runAction(home::playButtonTimeline());

  auto burst = ParticleSystem::create("mapSelection.plist");
  burst->setScale(mean);
  buttonBurst = addChild(std::move(burst));
  // Kept idle until Play is tapped; onTouchBegan then moves it to the button and restarts it.
  buttonBurst->stopSystem();

  auto moreGames = Sprite::create("hs_moregames.png");
  moreGames->setPosition(341 * POSITION_X() + 10, 130 * POSITION_Y() + kOffScreen);
  moreGames->setScale(CustomScaleX, POSITION_Y());
  moreGamesButton = addChild(std::move(moreGames));
  // onTouchBegan takes a tap only while exactly one action runs on this button. A second lasting
  // action here, or a timeline that ends, would leave the button deaf. The sound button follows
  // the same rule.
  moreGamesButton->runAction(home::smallButtonTimeline(1.4f, home::oneOfTwoWaits(3)));

  auto sound = Sprite::create(kSoundOnImage);
  sound->setPosition(655 * POSITION_X() + 10, 130 * POSITION_Y() + kOffScreen);
  sound->setScale(CustomScaleX, POSITION_Y());
  soundButton = addChild(std::move(sound));
  soundButton->runAction(home::smallButtonTimeline(1.4f, home::oneOfTwoWaits(4)));
  // The button is made with the "on" picture, so a choice of no music made earlier has to be
  // applied here.
  if (!isBG_Sound) {
    audio().setBackgroundMusicVolume(0);
    soundButton->setTexture(kSoundOffImage);
  }

  // Quiet and out of the way: it fades in once the opening is over and
  // never moves, so it does not draw a child's eye.
  auto grownUps = Sprite::create("hs_grownups.png");
  // On a wide screen the squeeze by 0.8 about the middle brings x = 1070 to 512 + 558 * 0.8, about
  // 958.
  grownUps->setPosition(kGrownUpsPlace.x * POSITION_X(), kGrownUpsPlace.y * POSITION_Y());
  grownUps->setScale(mean);
  grownUps->setOpacity(0);
  grownUpsButton = addChild(std::move(grownUps));
  // The wait is 2.9 - 0.5 = 2.4 s, so the fade ends as touches begin to count. After it the button
  // runs no action, which is why onTouchBegan asks for 0 here and for 1 on the two small buttons.
  grownUpsButton->runAction(Sequence::create(DelayTime::create(kOpeningSeconds - 0.5f),
                                             engine::actions::FadeTo::create(0.5f, 255)));
}

// --- Touches -----------------------------------------------------------

bool Main_screen::onTouchBegan(Touch* touch, Event* event) {
  // The base call comes first: the tests below read touchPoint, which this class does not set
  // itself.
  Screen::onTouchBegan(touch, event);
  if (shell::isBusy(background) || isParentViewOpen) return true;

  if (playButton->getBoundingBox().containsPoint(touchPoint)) {
    shell::playEffect(shell::sound::kPlayButton);
    shell::playEffect(shell::sound::kParticle);
    // Input goes off at once because the screen change waits for the end of the press; a second
    // tap in between would ask for the change again.
    shell::switchOffInput();
    buttonBurst->setPosition(playButton->getPosition());
    buttonBurst->resetSystem();
    playButton->runAction(Sequence::create(home::buttonPress(), CallFunc::create([] {
                                             shell::changeToScreen(
                                                 shell::screen_name::kSplashScreenForLevel,
                                                 engine::TransitionKind::kFlipX, 1);
                                           })));
  } else if (moreGamesButton->getBoundingBox().containsPoint(touchPoint) &&
             moreGamesButton->getNumberOfRunningActions() == 1) {
    // While the press runs the button has two actions, so another tap is refused; once the gate is
    // up, isParentViewOpen takes over.
    shell::playEffect(shell::sound::kOtherButton);
    moreGamesButton->runAction(Sequence::create(
        home::buttonPress(), CallFunc::create([this] { openParentGate(GateDoor::kMoreApps); })));
  } else if (soundButton->getBoundingBox().containsPoint(touchPoint) &&
             soundButton->getNumberOfRunningActions() == 1) {
    shell::playEffect(shell::sound::kOtherButton);
    // The music switches at once and does not wait for the press to end.
    soundButton->runAction(home::buttonPress());
    toggleMusic();
  } else if (grownUpsButton->getBoundingBox().containsPoint(touchPoint) &&
             grownUpsButton->getNumberOfRunningActions() == 0 && !grownUpsHold.holding()) {
    // A child's taps do not open the gate: a grown-up holds the button.
    grownUpsHold.start(*grownUpsButton, shell::meanUnit(), [this] {
      shell::playEffect(shell::sound::kOtherButton);
      // The pulse counts as a running action, so no new hold can begin between the end of this one
      // and the opening of the gate.
      grownUpsButton->runAction(
          shell::pressPulse(0.9f, 0, [this] { openParentGate(GateDoor::kParentsCorner); }));
    });
  }
  return true;
}

void Main_screen::onTouchMoved(Touch* touch, Event* event) {
  Screen::onTouchMoved(touch, event);
  // After the base call, so that the hold is given the finger's new place and not the last one.
  grownUpsHold.fingerAt(touchPoint);
}

void Main_screen::onTouchEnded(Touch* touch, Event* event) {
  Screen::onTouchEnded(touch, event);
  // Runs for each lifted finger, whether or not a hold was begun.
  grownUpsHold.cancel();
}

// --- Key ---------------------------------------------------------------

void Main_screen::onKeyReleased(engine::input::KeyCode key, Event* event) {
  (void)event;
  if (key == engine::input::kKeyBack) host::AlertDialougeBox();
}

// --- Call-backs --------------------------------------------------------

void Main_screen::LoadBgMusic(float elapsed) {
  (void)elapsed;
  // The track is started even when music is off, so that toggleMusic can bring it in later by
  // volume alone.
  audio().playBackgroundMusic(shell::sound::kBackgroundMusic, true);
  audio().setEffectsVolume(shell::kEffectsVolume);
  if (isBG_Sound) audio().setBackgroundMusicVolume(shell::kMusicVolume);
}

void Main_screen::OpenMoreApp() { host::openMoreApps(); }

void Main_screen::parentGateAnswered() {
  // The gate calls this before it closes. Any door other than the grown-ups' corner leads to the
  // more-apps page, so a new GateDoor value needs its own branch.
  if (gateDoor == GateDoor::kParentsCorner) {
    openParentsCorner();
  } else {
    OpenMoreApp();
  }
}

void Main_screen::openParentGate(GateDoor door) {
  // If no gate can be made, gateDoor and parentGate keep their values and the buttons stay in use.
  auto gate = ParentControlView::create();
  if (!gate) return;
  gateDoor = door;
  parentGate = addChild(std::move(gate), kParentGateZ);
}

void Main_screen::openParentsCorner() {
  shell::switchOffInput();
  shell::changeToScreen(shell::screen_name::kParentsCorner, engine::TransitionKind::kSlideInR,
                        0.5f);
}

void Main_screen::toggleMusic() {
  isBG_Sound = !isBG_Sound;
  // Music is switched by volume and not stopped, so the track runs on unheard and comes back
  // further along.
  audio().setBackgroundMusicVolume(isBG_Sound ? shell::kMusicVolume : 0);
  soundButton->setTexture(isBG_Sound ? kSoundOnImage : kSoundOffImage);
}
