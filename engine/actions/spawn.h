// Runs actions together: all start with the spawn, each is stopped (its stop
// hook runs) as soon as it completes, and the spawn lasts as long as the
// longest of them.
#pragma once

#include <memory>
#include <vector>

#include "engine/actions/action_list.h"

namespace engine::actions {

class Spawn : public ActionInterval {
 public:
  // Null if the list is empty or holds a null action.
  static std::unique_ptr<Spawn> create(ActionList actions);
  template <class... Actions>
  static std::unique_ptr<Spawn> create(std::unique_ptr<Actions>... actions) {
    return create(makeActionList(std::move(actions)...));
  }

  std::unique_ptr<Action> clone() const override;
  // Every inner reverse, the shorter ones delayed so that all end together
  // (as they began together); null if an inner action has no reverse.
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  // Stops the inner actions that are still running.
  void stop() override;
  bool isDone() const override { return running_ == 0; }
  void step(float dt) override;
  // Progress from an easing: moves forward to t of the duration (never back).
  void update(float t) override;
  void markDiscarded() override;

 private:
  void advanceTo(double time);
  ActionList clonedActions() const;

  // One array, so that a step walks one block of memory.
  struct Member {
    std::unique_ptr<FiniteTimeAction> action;
    double fed = 0;  // time the action has had
    bool running = false;
  };
  std::vector<Member> members_;
  size_t running_ = 0;
  double time_ = 0;
};

}  // namespace engine::actions
