// Runs actions one after another. Each inner action starts (reading the
// node's state) when the sequence reaches it and is stopped (its stop hook
// runs) as soon as it completes; time left over in a frame carries into the
// next action, so durations add up exactly and an instant action fires once,
// however long the frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/actions/action_list.h"

namespace engine::actions {

class Sequence : public ActionInterval {
 public:
  // Null if the list is empty or holds a null action.
  static std::unique_ptr<Sequence> create(ActionList actions);
  template <class... Actions>
  static std::unique_ptr<Sequence> create(std::unique_ptr<Actions>... actions) {
    return create(makeActionList(std::move(actions)...));
  }

  std::unique_ptr<Action> clone() const override;
  // The inner reverses in reverse order; null if one of them has none.
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  // Stops the inner action that is running, if any.
  void stop() override;
  bool isDone() const override;
  void step(float dt) override;
  // Progress from an easing: moves forward to t of the duration (never back).
  void update(float t) override;
  void markDiscarded() override;

 private:
  void advanceTo(double time);
  // Hands the current action the time from what it has had up to `time`.
  void feedCurrent(double time);

  ActionList actions_;
  double total_ = 0;
  size_t current_ = 0;
  double currentBegin_ = 0;  // sequence time at which the current action began
  double currentFed_ = 0;    // time the current action has had
  double time_ = 0;
};

}  // namespace engine::actions
