// Screens by their class name, for the first scene of a run and for scene
// changes to screens named at run time. The shell knows no screen: it looks
// them up in the catalogue the application installs (app/screen_catalog.h).
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace shell {

struct ScreenEntry {
  std::string_view name;
  int level;  // an activity's level number (1 to 4), 0 for other screens
  std::unique_ptr<engine::Scene> (*createScene)();
};

// Installs the catalogue: the screens in the order of the game. Not owned;
// it lives as long as the program.
void installScreens(std::span<const ScreenEntry> screens);

// The scene of the named screen. A name that is no screen gives an empty
// scene under that name, with a log line, rather than no scene at all.
std::unique_ptr<engine::Scene> createSceneNamed(std::string_view screenName);
bool isKnownScreen(std::string_view screenName);
std::vector<std::string_view> knownScreens();

// The level number of an activity screen (1 to 4), 0 for other screens.
int activityLevel(std::string_view screenName);
// The screen a run opens on when none is named.
std::string_view firstScreenName();

// The first scene of a run: the named screen, or the start of the game.
std::unique_ptr<engine::Scene> createFirstScene(std::string_view screenName);

}  // namespace shell
