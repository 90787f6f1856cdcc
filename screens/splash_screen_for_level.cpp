/*
 * Sets up a timed waiting screen entirely in init: ads, picture, dots and two one-shot timers. The
 * dots run on their own repeating actions, while the timers call ShowFullAddWithDelay and then
 * ReplaceSeane. Nothing the dots do affects when the screen leaves.
 */
#include "screens/splash_screen_for_level.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "host/ad_calls.h"
#include "shell/layout.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"

using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::RepeatForever;
using engine::actions::Sequence;
using engine::actions::Show;
using engine::render::Sprite;

namespace {
constexpr int kDotCount = 3;
// When each dot appears in its 2.1 s cycle; all three vanish at its end.
constexpr float kDotShownAt[kDotCount + 1] = {0, 0.3f, 0.6f, 0.9f};
constexpr float kDotCycle = 2.1f;
}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> SplashScreenForLevel::createScene() {
  return shell::createScreenScene<SplashScreenForLevel>(shell::screen_name::kSplashScreenForLevel);
}

std::unique_ptr<SplashScreenForLevel> SplashScreenForLevel::create() {
  return shell::createScreen<SplashScreenForLevel>();
}

// --- Creation ----------------------------------------------------------

bool SplashScreenForLevel::init() {
  if (!Layer::init()) return false;

  host::showBanner();
  host::showBanner(0);
  scheduleOnce([this](float elapsed) { ShowFullAddWithDelay(elapsed); }, kFullScreenAdDelay);

  registerListeners();

  const engine::Size win = engine::Director::instance().getWinSize();
  auto picture = Sprite::create("Splash_ScreenLevel.png");
  picture->setScale(POSITION_X(), POSITION_Y());
  picture->setPosition(win.width / 2, win.height / 2);
  introPicture = addChild(std::move(picture), 1);

  for (int i = 1; i <= kDotCount; ++i) {
    auto dot = Sprite::create("Dot.png");
    dot->setScale(POSITION_X(), POSITION_Y());
    // The step of 35 is not scaled, only the base is: with POSITION_X() at 1 the dots stand at
    // 605, 640 and 675.
    dot->setPosition(570 * POSITION_X() + 35 * i, 181 * POSITION_Y());
    dot->setVisible(false);
    dots[i] = addChild(std::move(dot), 5);
  }
  // A second loop, so that all three slots are filled before any cycle runs; hideDots goes through
  // every one of them.
  for (int i = 1; i <= kDotCount; ++i) {
    const float shownAt = kDotShownAt[i];
    // Only the last dot's cycle ends with the call that hides all three, which starts the next
    // round from an empty row.
    auto cycle = i < kDotCount ? Sequence::create(DelayTime::create(shownAt), Show::create(),
                                                  DelayTime::create(kDotCycle - shownAt))
                               : Sequence::create(DelayTime::create(shownAt), Show::create(),
                                                  DelayTime::create(kDotCycle - shownAt),
                                                  CallFunc::create([this] { hideDots(); }));
    dots[i]->runAction(RepeatForever::create(std::move(cycle)));
  }

  // By 5 s two full rounds (4.2 s) have passed and dots 1 and 2 of the third are showing; the fade
  // begins before dot 3 is due at 5.1 s.
  scheduleOnce([this](float elapsed) { ReplaceSeane(elapsed); }, kStaySeconds);
  return true;
}

void SplashScreenForLevel::hideDots() {
  for (int i = 1; i <= kDotCount; ++i) dots[i]->setVisible(false);
}

// --- Key ---------------------------------------------------------------

void SplashScreenForLevel::onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) {
  (void)key, (void)event;
}

// --- Call-backs --------------------------------------------------------

void SplashScreenForLevel::ShowFullAddWithDelay(float elapsed) {
  (void)elapsed;
  host::showFullScreenAd();
}

void SplashScreenForLevel::ReplaceSeane(float elapsed) {
  (void)elapsed;
  engine::Director::instance().replaceScene(
      shell::createSceneNamed(shell::screen_name::kLevelScreen), engine::TransitionKind::kFadeBlack,
      1);
}
