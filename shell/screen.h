// The scaffold every screen is built on: a layer with three touch handlers
// and the key handler, the touch point, the listener wiring, the factories,
// the busy check and lock, and the input lock during navigation.
#pragma once

#include <memory>
#include <new>
#include <string_view>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/input/event.h"

namespace shell {

class Screen : public engine::Layer {
 public:
  // Touch began returns true in every screen, so that the touch's moved and
  // ended events follow.
  virtual bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event);
  // Shared behaviour: moved updates the touch point; ended updates it and
  // logs the touch position.
  virtual void onTouchMoved(engine::input::Touch* touch, engine::input::Event* event);
  virtual void onTouchEnded(engine::input::Touch* touch, engine::input::Event* event);
  // Key released; the default ignores every key.
  virtual void onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) {
    (void)key, (void)event;
  }

  engine::Vec2 getTouchPoint() const { return touchPoint; }

 protected:
  // Window -> world -> this layer's space, stored in the touch point.
  void updateTouchPoint(engine::input::Touch* touch);
  // "Vec2(POSITION_X*%2.0f, POSITION_Y*%2.0f)" with the touch point.
  void logTouchPosition() const;
  // The last step of creation: the single-touch listener and, unless the
  // screen has no key handling, the key listener.
  void registerListeners(bool withKeyListener = true);

  engine::Vec2 touchPoint{};
};

// The create factory: the screen, or null when allocation or its creation
// routine fails.
template <class T>
std::unique_ptr<T> createScreen() {
  std::unique_ptr<T> screen(new (std::nothrow) T());
  if (!screen || !screen->init()) return nullptr;
  return screen;
}

// The screen whose scene a scene factory is building now, or empty: tells a
// tool which screen asked for a file while another screen is running.
std::string_view screenBeingBuilt();

// Marks the screen being built for as long as it lives (scene factories nest
// when a screen builds the next one).
class BuildingScreen {
 public:
  explicit BuildingScreen(const char* screenName);
  ~BuildingScreen();
  BuildingScreen(const BuildingScreen&) = delete;
  BuildingScreen& operator=(const BuildingScreen&) = delete;

 private:
  const char* outer_;
};

// The scene factory: a new scene named after the screen with the screen as
// its only child.
template <class T>
std::unique_ptr<engine::Scene> createScreenScene(const char* screenName) {
  const BuildingScreen building(screenName);
  auto scene = engine::Scene::create();
  scene->setName(screenName);
  if (auto screen = T::create()) scene->addChild(std::move(screen));
  return scene;
}

// Busy check: the guard node has a running action.
bool isBusy(const engine::Node* guard);
// Lock: a delay on the guard node, so it reads busy for that long.
void lockFor(engine::Node* guard, float seconds);
// Input lock during navigation: the whole dispatch off until the next
// screen's transition ends.
void switchOffInput();

// Whether the back key's change of screen leaves the guard locked.
enum class BackKeyLock { kLockGuard, kNone };

// The back key: unless `guard` is busy, the change to `screenName`
// through `kind` in 0.5 s, then (with kLockGuard) a 1 s lock on the guard.
void leaveOnBackKey(engine::Node& guard, std::string_view screenName, engine::TransitionKind kind,
                    BackKeyLock lock);

}  // namespace shell
