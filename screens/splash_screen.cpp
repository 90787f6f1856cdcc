/*
 * Shows one centred picture and, through a single timer started in init, swaps the scene for the
 * main screen.
 */
#include "screens/splash_screen.h"

#include "engine/core/director.h"
#include "shell/layout.h"
#include "shell/screen.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"

namespace {
constexpr float kLogoSeconds = 2;
}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> SplashScreen::createScene() {
  return shell::createScreenScene<SplashScreen>(shell::screen_name::kSplashScreen);
}

std::unique_ptr<SplashScreen> SplashScreen::create() { return shell::createScreen<SplashScreen>(); }

// --- Creation ----------------------------------------------------------

bool SplashScreen::init() {
  // A failed base init ends here, before a sprite or timer exists.
  if (!Layer::init()) return false;
  const engine::Size win = engine::Director::instance().getWinSize();
  auto sprite = engine::render::Sprite::create("vantrel_splashscren.png");
  sprite->setPosition(win.width / 2, win.height / 2);
  // One factor serves both axes, so the logo keeps its proportions on any screen shape.
  sprite->setScale(shell::meanUnit());
  logo = addChild(std::move(sprite));
  // The time runs from init, when the layer is built, not from the moment the picture is first
  // drawn.
  scheduleOnce([this](float elapsed) { CallMethod(elapsed); }, kLogoSeconds);
  return true;
}

// --- Call-backs --------------------------------------------------------

void SplashScreen::CallMethod(float elapsed) {
  (void)elapsed;
  engine::Director::instance().replaceScene(
      shell::createSceneNamed(shell::screen_name::kMainScreen));
}
