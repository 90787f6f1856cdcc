// The application handler: the engine calls it when launching has finished
// and when the application goes to the background and comes back. It owns
// no screens; what it decides goes to the shared globals.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"

class AppDelegate final : public engine::Application {
 public:
  // Where a development run starts instead of the logo splash.
  struct StartScreen {
    std::string name;  // empty: the splash screen
    int letter = 0;    // 0: leave which_alphabate_select as it is
    int level = 0;     // 0: leave which_level as it is
    // Overrides the name: a screen that is not part of the game (tests).
    std::function<std::unique_ptr<engine::Scene>()> createScene;
    // The content pack's tag; empty: the one the settings store keeps, else
    // the first of `preferredLanguages` a pack matches, else the default.
    std::string language = {};
    std::vector<std::string> preferredLanguages = {};  // the browser's, on the web
  };

  // Both install the screen catalogue.
  AppDelegate();
  explicit AppDelegate(StartScreen start);

  engine::SurfaceAttributes surfaceAttributes() const override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Width over height of the landscape design (1024 x 768).
  static constexpr float kDesignAspect = 4.0f / 3.0f;

 private:
  std::string startLanguage() const;

  StartScreen start_;
};
