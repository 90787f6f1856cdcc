// Eased actions: an inner timed action whose progress follows a curve (see
// easing.h). The inner action is driven with eased progress through its
// update(), starts and stops with the eased action, and lasts as long.
// Sequences, spawns and repeats inside an easing move forward only, so curves
// that leave [0, 1] are clamped for them.
#pragma once

#include <memory>

#include "engine/core/action.h"

namespace engine::actions {

class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  void markDiscarded() override;

  ActionInterval* inner() const { return inner_.get(); }

 protected:
  bool initWithAction(std::unique_ptr<ActionInterval> inner);
  // The factories' common part: null for a null inner action.
  template <class T>
  static std::unique_ptr<T> wrap(std::unique_ptr<ActionInterval> inner) {
    auto eased = std::make_unique<T>();
    if (!eased->initWithAction(std::move(inner))) return nullptr;
    return eased;
  }
  virtual float ease(float t) const = 0;
  std::unique_ptr<ActionInterval> reversedInner() const;
  std::unique_ptr<ActionInterval> clonedInner() const;

 private:
  std::unique_ptr<ActionInterval> inner_;
};

// A power curve with a rate; rate 1 is linear.
class EaseRateAction : public ActionEase {
 public:
  float rate() const { return rate_; }

 protected:
  // Null also for a rate that is not a positive number.
  template <class T>
  static std::unique_ptr<T> wrapWithRate(std::unique_ptr<ActionInterval> inner, float rate) {
    if (!validRate(rate)) return nullptr;
    auto eased = wrap<T>(std::move(inner));
    if (eased) eased->rate_ = rate;
    return eased;
  }
  static bool validRate(float rate);

  float rate_ = 1;
};

// t^(1/rate): fast start, slow end for rate > 1.
class EaseOut : public EaseRateAction {
 public:
  // Null for a null action or a rate that is not a positive number.
  static std::unique_ptr<EaseOut> create(std::unique_ptr<ActionInterval> action, float rate);
  std::unique_ptr<Action> clone() const override;
  // An ease-in of the same rate around the inner reverse.
  std::unique_ptr<Action> reverse() const override;

 protected:
  float ease(float t) const override;
};

// t^rate: slow start, fast end for rate > 1.
class EaseIn : public EaseRateAction {
 public:
  // Null for a null action or a rate that is not a positive number.
  static std::unique_ptr<EaseIn> create(std::unique_ptr<ActionInterval> action, float rate);
  std::unique_ptr<Action> clone() const override;
  // An ease-out of the same rate around the inner reverse.
  std::unique_ptr<Action> reverse() const override;

 protected:
  float ease(float t) const override;
};

// Swings past the end and settles back.
class EaseBackOut : public ActionEase {
 public:
  static std::unique_ptr<EaseBackOut> create(std::unique_ptr<ActionInterval> action);
  std::unique_ptr<Action> clone() const override;
  // A back-in around the inner reverse: the same motion played backwards.
  std::unique_ptr<Action> reverse() const override;

 protected:
  float ease(float t) const override;
};

// Draws back before it starts.
class EaseBackIn : public ActionEase {
 public:
  static std::unique_ptr<EaseBackIn> create(std::unique_ptr<ActionInterval> action);
  std::unique_ptr<Action> clone() const override;
  // A back-out around the inner reverse: the same motion played backwards.
  std::unique_ptr<Action> reverse() const override;

 protected:
  float ease(float t) const override;
};

}  // namespace engine::actions
