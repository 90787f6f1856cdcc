// The monkey's choice of events: a seeded stream of what a small child
// does to a touch screen — taps, drags, scribbles, held fingers, two
// fingers at once, the back key, leaving the app and coming back, and
// pauses. Every event lifts each finger it puts down. Taps and drags lean
// towards the things the player sees (the shown scene's sprites, labels and
// canvases that are not transparent and not backdrops covering most of the
// screen) but land anywhere in design space too. The stream depends only
// on the seed and on what the scenes show, so a run replays exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/random_sources.h"
#include "engine/core/scene.h"
#include "platform/headless/script.h"

namespace platform::hardening {

class Monkey {
 public:
  // `designSize` in design units, the area events land in.
  Monkey(uint64_t seed, engine::Size designSize);

  // The script commands of the next event, aimed at what `shown` holds (no
  // scene: anywhere).
  std::vector<headless::Command> next(const engine::Scene* shown);

 private:
  double uniform(double low, double high);
  bool chance(double probability) { return uniform(0, 1) < probability; }
  engine::Vec2 pointIn(const engine::Rect& area);
  // A point on one of the targets, or anywhere in design space.
  engine::Vec2 somewhere(double onTarget);
  void collectTargets(const engine::Scene* shown);

  std::vector<headless::Command> tap();
  std::vector<headless::Command> drag();
  std::vector<headless::Command> scribble();
  std::vector<headless::Command> hold();
  std::vector<headless::Command> twoFingers();
  std::vector<headless::Command> away();
  std::vector<headless::Command> pause();

  engine::Random32 random_;
  engine::Rect design_;
  std::vector<engine::Rect> targets_;  // world boxes clipped to the design area
};

}  // namespace platform::hardening
