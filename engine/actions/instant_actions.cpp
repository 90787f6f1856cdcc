/*
 * Each action does its whole work in update() and ignores the progress it is given. Show and Hide
 * set the target's visibility and are each other's reverse, while CallFunc leaves the target
 * alone.
 */
#include "engine/actions/instant_actions.h"

#include "engine/core/node.h"

namespace engine::actions {

std::unique_ptr<Show> Show::create() { return std::make_unique<Show>(); }

std::unique_ptr<Action> Show::clone() const { return create(); }

std::unique_ptr<Action> Show::reverse() const { return Hide::create(); }

void Show::update(float t) {
  (void)t;
  if (target_) target_->setVisible(true);
}

std::unique_ptr<Hide> Hide::create() { return std::make_unique<Hide>(); }

std::unique_ptr<Action> Hide::clone() const { return create(); }

std::unique_ptr<Action> Hide::reverse() const { return Show::create(); }

void Hide::update(float t) {
  (void)t;
  if (target_) target_->setVisible(false);
}

std::unique_ptr<CallFunc> CallFunc::create(std::function<void()> function) {
  // Refusing an empty function here lets update() call it unchecked; calling an empty
  // std::function throws.
  if (!function) return nullptr;
  auto action = std::make_unique<CallFunc>();
  action->function_ = std::move(function);
  return action;
}

// The std::function is copied, so values captured by copy are duplicated while captured pointers
// and references still lead to the same objects.
std::unique_ptr<Action> CallFunc::clone() const { return create(function_); }

std::unique_ptr<Action> CallFunc::reverse() const { return clone(); }

void CallFunc::update(float t) {
  (void)t;
  function_();
}

}  // namespace engine::actions
