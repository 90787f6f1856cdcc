// Delivers touches and keys to listeners in scene-graph order. The whole
// dispatch can be switched off (the director's input switch; screen changes
// do this); events that arrive meanwhile are dropped, but the finger bookkeeping goes on so that a
// touch that began before the switch-off cannot block later touches.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/event_listener.h"

namespace engine::input {

class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();

  // Binds the listener to the node; it lives until the node is cleaned up.
  EventListener* addEventListenerWithSceneGraphPriority(std::unique_ptr<EventListener> listener,
                                                        Node* node);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node);

  // Platform entry points. Window coordinates. A second finger while one is
  // down is ignored.
  void touchBegan(int id, Vec2 window);
  void touchMoved(int id, Vec2 window);
  void touchEnded(int id, Vec2 window);
  void touchCancelled(int id, Vec2 window);
  void keyPressed(KeyCode key);
  void keyReleased(KeyCode key);

  // Drops listeners removed during dispatch; done after every frame's update.
  void purgeRemoved();

 private:
  template <class L>
  std::vector<L*> listenersInOrder() const;
  void finishTouch(bool cancelled, Vec2 window);
  using KeyCallback = std::function<void(KeyCode, Event*)>;
  void dispatchKey(KeyCallback EventListenerKeyboard::*callback, KeyCode key);

  static bool enabled();

  std::vector<std::unique_ptr<EventListener>> listeners_;
  unsigned nextOrder_ = 0;

  std::unique_ptr<Touch> touch_;  // the finger that is down, if any
  std::vector<EventListenerTouchOneByOne*> claimants_;
  int dispatching_ = 0;
};

// The running game's dispatcher: made on first use, gone with the director.
EventDispatcher& dispatcher();

}  // namespace engine::input
