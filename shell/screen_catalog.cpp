#include "shell/screen_catalog.h"

#include <string>

#include "activities/tracing/phase_1_tracing.h"
#include "engine/core/log.h"

namespace shell {
namespace {

struct Entry {
  std::string_view name;
  std::unique_ptr<engine::Scene> (*createScene)();
};

const std::vector<Entry>& catalog() {
  static const std::vector<Entry> entries = {
      {"phase_1_tracing", &phase_1_tracing::createScene},
  };
  return entries;
}

// The screens a child meets, in the order of the game; those not in the
// catalog are still to be built.
constexpr std::string_view kAllScreens[] = {
    "SplashScreen",  "Main_screen",        "SplashScreenForLevel",
    "Level_screen",  "sublevel_screen",    "phase_1_tracing",
    "phase_2_words", "Phase_3_findLetter", "phase_4_guess_objects"};

}  // namespace

bool isKnownScreen(std::string_view screenName) {
  for (std::string_view name : kAllScreens) {
    if (name == screenName) return true;
  }
  return false;
}

std::vector<std::string_view> knownScreens() {
  return {std::begin(kAllScreens), std::end(kAllScreens)};
}

std::unique_ptr<engine::Scene> createSceneNamed(std::string_view screenName) {
  for (const Entry& entry : catalog()) {
    if (entry.name == screenName) return entry.createScene();
  }
  const std::string name(screenName);
  engine::log("screen %s is not in this build yet", name.c_str());
  auto scene = engine::Scene::create();
  scene->setName(name);
  return scene;
}

int activityLevel(std::string_view screenName) {
  constexpr std::string_view kActivities[] = {"phase_1_tracing", "phase_2_words",
                                              "Phase_3_findLetter", "phase_4_guess_objects"};
  for (int level = 1; level <= 4; ++level) {
    if (kActivities[level - 1] == screenName) return level;
  }
  return 0;
}

// Until the logo splash is built the game opens on tracing.
std::string_view firstScreenName() { return "phase_1_tracing"; }

std::unique_ptr<engine::Scene> createFirstScene(std::string_view screenName) {
  return createSceneNamed(screenName.empty() ? firstScreenName() : screenName);
}

}  // namespace shell
