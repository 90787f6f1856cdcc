/*
 * Fades a node by interpolating from the opacity read at start to a fixed target, in whole steps.
 * FadeIn and FadeOut only fix that target at 255 and 0 and name each other as reverse; the fading
 * itself is all in FadeTo.
 */
#include "engine/actions/fade_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine::actions {

bool FadeTo::init(float duration, uint8_t opacity) {
  to_ = opacity;
  return initWithDuration(duration);
}

std::unique_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
  auto action = std::make_unique<FadeTo>();
  if (!action->init(duration, opacity)) return nullptr;
  return action;
}

std::unique_ptr<Action> FadeTo::clone() const { return create(duration(), to_); }

std::unique_ptr<Action> FadeTo::reverse() const { return nullptr; }

// Truncating the change, not the result, rounds towards the start in both directions: at t = 0.5,
// 0 to 255 gives 127 and 255 to 0 gives 128. The clamp comes before the cast because converting an
// out-of-range float to uint8_t is undefined.
uint8_t FadeTo::opacityAt(uint8_t from, uint8_t to, float t) {
  if (t == 1) return to;
  const float change = std::trunc((static_cast<float>(to) - static_cast<float>(from)) * t);
  return static_cast<uint8_t>(std::clamp(static_cast<float>(from) + change, 0.0f, 255.0f));
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (target_) target_->setOpacity(opacityAt(from_, to_, t));
}

std::unique_ptr<FadeIn> FadeIn::create(float duration) {
  auto action = std::make_unique<FadeIn>();
  if (!action->init(duration, 255)) return nullptr;
  return action;
}

std::unique_ptr<Action> FadeIn::clone() const { return create(duration()); }

// The fade-out starts from the opacity the node has by then, which need not be 255.
std::unique_ptr<Action> FadeIn::reverse() const { return FadeOut::create(duration()); }

std::unique_ptr<FadeOut> FadeOut::create(float duration) {
  auto action = std::make_unique<FadeOut>();
  if (!action->init(duration, 0)) return nullptr;
  return action;
}

std::unique_ptr<Action> FadeOut::clone() const { return create(duration()); }

std::unique_ptr<Action> FadeOut::reverse() const { return FadeIn::create(duration()); }

}  // namespace engine::actions
