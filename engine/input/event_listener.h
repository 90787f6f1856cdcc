// Listeners bound to a node, dispatched in scene-graph order (front-most
// node first). A listener reaches its node only while the node runs.
#pragma once

#include <functional>

#include "engine/input/event.h"

namespace engine {
class Node;
}

namespace engine::input {

class EventListener {
 public:
  virtual ~EventListener() = default;
  Node* getNode() const { return node_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

 private:
  friend class EventDispatcher;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool removed_ = false;
  unsigned order_ = 0;
};

// One touch at a time. A listener whose began call-back returns true gets
// that touch's moved and ended events. Without swallowing, a touch that one
// listener claims still reaches the listeners behind it.
class EventListenerTouchOneByOne final : public EventListener {
 public:
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;
  bool swallowTouches = false;
};

class EventListenerKeyboard final : public EventListener {
 public:
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine::input
