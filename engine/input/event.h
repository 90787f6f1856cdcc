// Input events: touches (one finger at a time) and keys.
#pragma once

#include "engine/core/geometry.h"

namespace engine::input {

// Key codes as the engine numbers them.
using KeyCode = int;
inline constexpr KeyCode kKeyBack = 6;  // Escape, the browser's Escape, a phone's back button

class Event {
 public:
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

// One finger's contact. Window coordinates: pixels, origin top-left, y down.
class Touch {
 public:
  Touch(int id, Vec2 window) : id_(id), location_(window), previous_(window), start_(window) {}

  int getId() const { return id_; }
  Vec2 getLocationInView() const { return location_; }
  Vec2 getPreviousLocationInView() const { return previous_; }
  Vec2 getStartLocationInView() const { return start_; }
  // The same points in world coordinates (design units, origin bottom-left).
  Vec2 getLocation() const;
  Vec2 getPreviousLocation() const;

  void moveTo(Vec2 window) {
    previous_ = location_;
    location_ = window;
  }

 private:
  int id_;
  Vec2 location_;
  Vec2 previous_;
  Vec2 start_;
};

}  // namespace engine::input
