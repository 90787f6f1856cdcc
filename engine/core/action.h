// Base classes of timed and instant actions. An action runs on one target
// node, owned by the action manager while it runs. Durations in seconds.
//
// Composite actions (sequence, spawn, repeat) drive their inner actions with
// step(); eased actions drive theirs with update(). Time spent in an action
// is accumulated in double precision from its first step.
#pragma once

#include <memory>

namespace engine {

class Node;

// Accumulated frame times fall a hair short of round durations: an action
// this close to its end counts as complete.
inline constexpr double kTimeTolerance = 1e-6;

class Action {
 public:
  virtual ~Action() = default;

  // A fresh action with the same parameters, not started.
  virtual std::unique_ptr<Action> clone() const = 0;
  // The action that undoes this one; fresh, not started. Null where no
  // reverse can be known before the action starts (the To-actions).
  virtual std::unique_ptr<Action> reverse() const = 0;

  // Called by the manager (or an enclosing action) when the action starts.
  virtual void startWithTarget(Node* target) {
    target_ = target;
    discarded_ = false;
  }
  // The stop hook: runs when the action completes, not when it is discarded.
  virtual void stop() { target_ = nullptr; }
  virtual bool isDone() const = 0;
  // Advances by dt seconds of running time.
  virtual void step(float dt) = 0;
  // Applies progress t in [0, 1] (eased actions may pass values outside).
  virtual void update(float t) { (void)t; }

  // Called by the manager when it drops the action without stopping it;
  // composites pass it on so that none of their inner actions goes on
  // working within the current step.
  virtual void markDiscarded() { discarded_ = true; }
  bool isDiscarded() const { return discarded_; }

  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;

 private:
  int tag_ = -1;
  bool discarded_ = false;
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

 protected:
  // Adds dt (negative counts as 0) to the elapsed time; for subclasses that
  // replace step().
  void addElapsed(float dt) { elapsed_ += dt > 0 ? dt : 0; }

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

// clone() and reverse() return plain actions; composites need their inner
// actions back at the type they were given as. Null if the result is not one.
template <class T>
std::unique_ptr<T> actionAs(std::unique_ptr<Action> action) {
  if (auto* typed = dynamic_cast<T*>(action.get())) {
    action.release();
    return std::unique_ptr<T>(typed);
  }
  return nullptr;
}

}  // namespace engine
