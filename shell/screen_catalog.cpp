/*
 * Keeps the installed list of screens and turns a name into a scene, either returned to the caller
 * or given to the director. Lookups scan the span that installScreens stores; until it is called
 * the span is empty, so a name gets only a placeholder scene. changeToScreen builds its scene
 * inside the whenScreenReady callback, not at the call itself.
 */
#include "shell/screen_catalog.h"

#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "shell/screen_names.h"

namespace shell {
namespace {

std::span<const ScreenEntry>& installed() {
  static std::span<const ScreenEntry> screens;
  return screens;
}

// The match is exact and case-sensitive, and the first of two equal names wins. The pointer leads
// into the installed array, not to a copy.
const ScreenEntry* find(std::string_view screenName) {
  for (const ScreenEntry& entry : installed()) {
    if (entry.name == screenName) return &entry;
  }
  return nullptr;
}

}  // namespace

void installScreens(std::span<const ScreenEntry> screens) { installed() = screens; }

bool isKnownScreen(std::string_view screenName) { return find(screenName) != nullptr; }

std::vector<std::string_view> knownScreens() {
  std::vector<std::string_view> names;
  for (const ScreenEntry& entry : installed()) names.push_back(entry.name);
  return names;
}

std::unique_ptr<engine::Scene> createSceneNamed(std::string_view screenName) {
  const ScreenEntry* entry = find(screenName);
  if (entry) return entry->createScene();
  // A string_view need not end in a null character, which %s relies on.
  const std::string name(screenName);
  engine::logWarning("no screen is named %s", name.c_str());
  auto scene = engine::Scene::create();
  scene->setName(name);
  return scene;
}

int activityLevel(std::string_view screenName) {
  const ScreenEntry* entry = find(screenName);
  return entry ? entry->level : 0;
}

std::string_view firstScreenName() { return screen_name::kSplashScreen; }

void changeToScreen(std::string_view screenName) {
  // The callback owns a copy of the name, so it does not depend on the caller's characters staying
  // alive.
  engine::runtime::whenScreenReady(screenName, [name = std::string(screenName)] {
    engine::Director::instance().replaceScene(createSceneNamed(name));
  });
}

void changeToScreen(std::string_view screenName, engine::TransitionKind kind, float seconds) {
  engine::runtime::whenScreenReady(screenName, [name = std::string(screenName), kind, seconds] {
    engine::Director::instance().replaceScene(createSceneNamed(name), kind, seconds);
  });
}

std::unique_ptr<engine::Scene> createFirstScene(std::string_view screenName) {
  return createSceneNamed(screenName.empty() ? firstScreenName() : screenName);
}

}  // namespace shell
