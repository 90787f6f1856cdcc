/*
 * Sizes a new scene to the director's window when a director exists; otherwise its content size
 * stays untouched.
 */
#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace engine {

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  if (Director::exists()) setContentSize(Director::instance().getWinSize());
}

std::unique_ptr<Scene> Scene::create() { return std::make_unique<Scene>(); }

}  // namespace engine
