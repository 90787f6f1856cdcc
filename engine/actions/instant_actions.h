// Actions that do their work at once, on their first step: showing and
// hiding a node, and calling a function.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/action.h"

namespace engine::actions {

class Show : public ActionInstant {
 public:
  static std::unique_ptr<Show> create();
  std::unique_ptr<Action> clone() const override;
  // Hide.
  std::unique_ptr<Action> reverse() const override;
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static std::unique_ptr<Hide> create();
  std::unique_ptr<Action> clone() const override;
  // Show.
  std::unique_ptr<Action> reverse() const override;
  void update(float t) override;
};

// Calls a function once. The function may stop the node's actions or remove
// the node (even its ancestors): the action stays alive until the current
// update of the action manager is over.
class CallFunc : public ActionInstant {
 public:
  // Null for an empty function.
  static std::unique_ptr<CallFunc> create(std::function<void()> function);
  std::unique_ptr<Action> clone() const override;
  // The same call.
  std::unique_ptr<Action> reverse() const override;
  void update(float t) override;

 private:
  std::function<void()> function_;
};

}  // namespace engine::actions
