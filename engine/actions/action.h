// Base classes of timed and instant actions. An action runs on one target
// node, owned by the action manager while it runs. Durations in seconds.
#pragma once

#include <memory>

namespace engine {
class Node;
}

namespace engine::actions {

class Action {
 public:
  virtual ~Action() = default;

  // A fresh action with the same parameters, not started.
  virtual std::unique_ptr<Action> clone() const = 0;
  // The action that undoes this one; fresh, not started.
  virtual std::unique_ptr<Action> reverse() const = 0;

  // Called by the manager (or an enclosing action) when the action starts.
  virtual void startWithTarget(Node* target) { target_ = target; }
  // The stop hook: runs when the action completes, not when it is discarded.
  virtual void stop() { target_ = nullptr; }
  virtual bool isDone() const = 0;
  // Advances by dt seconds of running time.
  virtual void step(float dt) = 0;
  // Applies progress t in [0, 1] (eased actions may pass values outside).
  virtual void update(float t) { (void)t; }

  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;

 private:
  int tag_ = -1;
};

class FiniteTimeAction : public Action {
 public:
  float duration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }

 protected:
  float duration_ = 0;
};

// An action with a duration, advanced every frame by the elapsed time.
class ActionInterval : public FiniteTimeAction {
 public:
  // False (and nothing set) for a negative or non-finite duration.
  bool initWithDuration(float duration);

  void startWithTarget(Node* target) override;
  bool isDone() const override;
  void step(float dt) override;

  double elapsed() const { return elapsed_; }

 private:
  double elapsed_ = 0;
};

// An action that does its work at once, on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override { return done_; }
  void step(float dt) override;

 private:
  bool done_ = false;
};

}  // namespace engine::actions
