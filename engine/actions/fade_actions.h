// Timed changes of a node's opacity (0..255), from the opacity it has when
// the action starts. The target opacity is reached only when the action
// completes: in between, the value is rounded towards the starting opacity,
// so "opacity is exactly 255" can serve as "the fade-in has finished".
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/action.h"

namespace engine::actions {

class FadeTo : public ActionInterval {
 public:
  // Null for a negative or non-finite duration.
  static std::unique_ptr<FadeTo> create(float duration, uint8_t opacity);

  std::unique_ptr<Action> clone() const override;
  // Null: the way back depends on the opacity the node starts with.
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

  // The opacity at progress t (clamped to 0..255 when an easing overshoots).
  static uint8_t opacityAt(uint8_t from, uint8_t to, float t);

 protected:
  bool init(float duration, uint8_t opacity);
  uint8_t to_ = 255;

 private:
  uint8_t from_ = 255;
};

// Fades to fully opaque.
class FadeIn : public FadeTo {
 public:
  static std::unique_ptr<FadeIn> create(float duration);
  std::unique_ptr<Action> clone() const override;
  // A fade-out of the same duration.
  std::unique_ptr<Action> reverse() const override;
};

// Fades to fully transparent.
class FadeOut : public FadeTo {
 public:
  static std::unique_ptr<FadeOut> create(float duration);
  std::unique_ptr<Action> clone() const override;
  // A fade-in of the same duration.
  std::unique_ptr<Action> reverse() const override;
};

}  // namespace engine::actions
