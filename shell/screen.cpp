/*
 * Gives screens their touch and key wiring, the record of which screen is being built, and the
 * guard that blocks navigation while busy. Engine events reach the virtual handlers through the
 * listeners, and each touch handler refreshes touchPoint before anything else uses it. Busy state
 * has no flag of its own: it is the number of actions running on the guard node.
 */
#include "shell/screen.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/input/event_dispatcher.h"
#include "shell/screen_catalog.h"

namespace shell {

using engine::input::Event;
using engine::input::Touch;

bool Screen::onTouchBegan(Touch* touch, Event* event) {
  (void)event;
  updateTouchPoint(touch);
  return true;
}

void Screen::onTouchMoved(Touch* touch, Event* event) {
  (void)event;
  updateTouchPoint(touch);
}

void Screen::onTouchEnded(Touch* touch, Event* event) {
  (void)event;
  updateTouchPoint(touch);
  logTouchPosition();
}

void Screen::updateTouchPoint(Touch* touch) {
  touchPoint = touch->getLocationInView();
  // The order matters: convertToNodeSpace expects world coordinates, so the view point has to be
  // converted first.
  touchPoint = engine::Director::instance().convertToGL(touchPoint);
  touchPoint = convertToNodeSpace(touchPoint);
}

void Screen::logTouchPosition() const {
  engine::log("Vec2(POSITION_X*%2.0f, POSITION_Y*%2.0f)", touchPoint.x, touchPoint.y);
}

void Screen::registerListeners(bool withKeyListener) {
  auto& dispatcher = engine::input::dispatcher();

  auto touches = std::make_unique<engine::input::EventListenerTouchOneByOne>();
  // The lambdas call the virtual handlers, so a subclass's override is the one that runs.
  touches->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  touches->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
  touches->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  dispatcher.addEventListenerWithSceneGraphPriority(std::move(touches), this);

  if (!withKeyListener) return;
  auto keys = std::make_unique<engine::input::EventListenerKeyboard>();
  keys->onKeyReleased = [this](engine::input::KeyCode key, Event* e) { onKeyReleased(key, e); };
  dispatcher.addEventListenerWithSceneGraphPriority(std::move(keys), this);
}

namespace {
const char* buildingNow = nullptr;
}

// A string_view must not be built from a null pointer, hence the empty string.
std::string_view screenBeingBuilt() { return buildingNow ? buildingNow : ""; }

// The outer name is saved before it is overwritten, so nested builds unwind like a stack: after an
// inner screen is built, the outer name is current again. Only the pointer is kept, so the name
// must outlive this object.
BuildingScreen::BuildingScreen(const char* screenName) : outer_(buildingNow) {
  buildingNow = screenName;
}

BuildingScreen::~BuildingScreen() { buildingNow = outer_; }

// A null guard is never busy, and any running action counts, not just a lock.
bool isBusy(const engine::Node* guard) { return guard && guard->getNumberOfRunningActions() > 0; }

void lockFor(engine::Node* guard, float seconds) {
  if (guard) guard->runAction(engine::actions::DelayTime::create(seconds));
}

void switchOffInput() { engine::Director::instance().setInputEnabled(false); }

void leaveOnBackKey(engine::Node& guard, std::string_view screenName, engine::TransitionKind kind,
                    BackKeyLock lock) {
  if (isBusy(&guard)) return;
  engine::Director::instance().replaceScene(createSceneNamed(screenName), kind, 0.5f);
  // A second back key within this second stops at the busy check above; with kNone, this function
  // adds no lock.
  if (lock == BackKeyLock::kLockGuard) lockFor(&guard, 1);
}

}  // namespace shell
