#include "shell/screen_catalog.h"

#include <string>

#include "activities/find_letter/phase_3_find_letter.h"
#include "activities/guess_object/phase_4_guess_objects.h"
#include "activities/picture_words/phase_2_words.h"
#include "activities/tracing/phase_1_tracing.h"
#include "engine/core/log.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "screens/parents_corner.h"
#include "screens/splash_screen.h"
#include "screens/splash_screen_for_level.h"
#include "screens/sublevel_screen.h"

namespace shell {
namespace {

// Every screen a child meets, in the order of the game, then the grown-ups'
// corner; an activity carries its level number.
struct Entry {
  std::string_view name;
  int level;
  std::unique_ptr<engine::Scene> (*createScene)();
};

constexpr Entry kScreens[] = {
    {"SplashScreen", 0, &SplashScreen::createScene},
    {"Main_screen", 0, &Main_screen::createScene},
    {"SplashScreenForLevel", 0, &SplashScreenForLevel::createScene},
    {"Level_screen", 0, &Level_screen::createScene},
    {"sublevel_screen", 0, &sublevel_screen::createScene},
    {"phase_1_tracing", 1, &phase_1_tracing::createScene},
    {"phase_2_words", 2, &phase_2_words::createScene},
    {"Phase_3_findLetter", 3, &Phase_3_findLetter::createScene},
    {"phase_4_guess_objects", 4, &phase_4_guess_objects::createScene},
    {"ParentsCorner", 0, &ParentsCorner::createScene},
};

const Entry* find(std::string_view screenName) {
  for (const Entry& entry : kScreens) {
    if (entry.name == screenName) return &entry;
  }
  return nullptr;
}

}  // namespace

bool isKnownScreen(std::string_view screenName) { return find(screenName) != nullptr; }

std::vector<std::string_view> knownScreens() {
  std::vector<std::string_view> names;
  for (const Entry& entry : kScreens) names.push_back(entry.name);
  return names;
}

std::unique_ptr<engine::Scene> createSceneNamed(std::string_view screenName) {
  const Entry* entry = find(screenName);
  if (entry) return entry->createScene();
  const std::string name(screenName);
  engine::log("no screen is named %s", name.c_str());
  auto scene = engine::Scene::create();
  scene->setName(name);
  return scene;
}

int activityLevel(std::string_view screenName) {
  const Entry* entry = find(screenName);
  return entry ? entry->level : 0;
}

std::string_view firstScreenName() { return "SplashScreen"; }

std::unique_ptr<engine::Scene> createFirstScene(std::string_view screenName) {
  return createSceneNamed(screenName.empty() ? firstScreenName() : screenName);
}

}  // namespace shell
