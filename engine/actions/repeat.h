// Runs an action again and again. Each round starts the inner action afresh
// (it reads the node's state again) and stops it when the round completes;
// time left over at the end of a round carries into the next.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/action.h"

namespace engine::actions {

// Round bookkeeping shared by Repeat and RepeatForever.
class RoundRunner {
 public:
  void start(FiniteTimeAction& inner, Node* target);
  // Advances the round by dt seconds, completing at most `maxRounds` rounds;
  // the next round is started after each completed one unless `restartAfterLast`
  // is false and the last allowed round completed. Returns the rounds
  // completed. Returns early once `owner` is discarded.
  uint64_t advance(FiniteTimeAction& inner, Node* target, const Action& owner, double dt,
                   uint64_t maxRounds, bool restartAfterLast);

 private:
  double roundTime_ = 0;  // time into the current round
  double fed_ = 0;        // time the inner action has had this round
};

class Repeat : public ActionInterval {
 public:
  // Null for a null action, a count of 0 or a total duration that overflows.
  // The largest count, 2^32 - 1, repeats practically for ever.
  // A zero-length inner action runs all its rounds in the first step.
  static std::unique_ptr<Repeat> create(std::unique_ptr<FiniteTimeAction> action, unsigned times);

  std::unique_ptr<Action> clone() const override;
  // The inner reverse, as many times; null if the inner action has none.
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  // Stops the inner action if a round is running.
  void stop() override;
  bool isDone() const override { return round_ >= times_; }
  void step(float dt) override;
  // Progress from an easing: moves forward to t of the duration (never back).
  void update(float t) override;
  void markDiscarded() override;

  unsigned times() const { return times_; }

 private:
  void advance(double dt);

  std::unique_ptr<FiniteTimeAction> inner_;
  unsigned times_ = 1;
  uint64_t round_ = 0;
  double time_ = 0;
  RoundRunner rounds_;
};

// Repeats until it is discarded; it never completes. A zero-length inner
// action runs one round per step.
class RepeatForever : public Action {
 public:
  // Null for a null action.
  static std::unique_ptr<RepeatForever> create(std::unique_ptr<FiniteTimeAction> action);

  std::unique_ptr<Action> clone() const override;
  // The inner reverse for ever; null if the inner action has none.
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return false; }
  void step(float dt) override;
  void markDiscarded() override;

 private:
  std::unique_ptr<FiniteTimeAction> inner_;
  RoundRunner rounds_;
};

}  // namespace engine::actions
