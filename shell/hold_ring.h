// A ring that grows over a control while a finger holds it down: full after
// `seconds`, when `done` runs; a finger that lets go or slides off earlier
// cancels it and nothing happens. The ring exists only while it is held.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace shell {

class HoldRing {
 public:
  // The ring `image` is drawn on `parent` at z `z` (below the control when
  // lower than the control's); it takes `seconds` to fill.
  HoldRing(engine::Node& parent, std::string image, int z, float seconds)
      : parent_(parent), image_(std::move(image)), z_(z), seconds_(seconds) {}

  // Starts the hold over `control`: the ring grows from `startShare` of
  // `fullScale` (nothing by default) to `fullScale`.
  void start(const engine::render::Sprite& control, float fullScale, std::function<void()> done,
             float startShare = 0);
  // The finger moved to `point` (in the control's parent's space): a hold
  // whose finger slid off its control is let go.
  void fingerAt(engine::Vec2 point);
  // Lets go: the ring goes and `done` never runs.
  void cancel();
  bool holding() const { return ring_ != nullptr; }

 private:
  engine::Node& parent_;
  std::string image_;
  int z_;
  float seconds_;
  engine::render::Sprite* ring_ = nullptr;
  const engine::render::Sprite* control_ = nullptr;
};

}  // namespace shell
