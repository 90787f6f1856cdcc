/*
 * Bends the progress of an owned timed action: each update passes t through the subclass's ease()
 * and hands the result to the inner action's update(). Every factory goes through
 * initWithAction(), so an eased action that exists has an inner action, which clone() and
 * reverse() rely on. Both build a new wrapper around a fresh inner copy or inner reverse, so two
 * wrappers never share one.
 */
#include "engine/actions/ease_actions.h"

#include <cmath>

#include "engine/actions/easing.h"

namespace engine::actions {
// --- ActionEase ------------------------------------------------------------

bool ActionEase::initWithAction(std::unique_ptr<ActionInterval> inner) {
  if (!inner || !initWithDuration(inner->duration())) return false;
  inner_ = std::move(inner);
  return true;
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
  if (inner_) inner_->stop();
  ActionInterval::stop();
}

// Fades depend on the exact end: FadeTo::opacityAt() returns its target only at t == 1, and
// progress of 0.9999999 would leave a fade from 0 to 255 at 254.
void ActionEase::update(float t) {
  // The curves meet their ends only up to rounding; the ends must be exact.
  const float eased = t == 0 ? 0.0f : t == 1 ? 1.0f : ease(t);
  if (inner_) inner_->update(eased);
}

// A Sequence, Spawn or Repeat inside polls its own discarded flag between steps, so the mark must
// be passed down to make it break off.
void ActionEase::markDiscarded() {
  Action::markDiscarded();
  if (inner_) inner_->markDiscarded();
}

// An inner action without a reverse, such as FadeTo, gives null here; create() then refuses it, so
// the eased reverse is null too.
std::unique_ptr<ActionInterval> ActionEase::reversedInner() const {
  return actionAs<ActionInterval>(inner_->reverse());
}

std::unique_ptr<ActionInterval> ActionEase::clonedInner() const {
  return actionAs<ActionInterval>(inner_->clone());
}

// --- Curves ----------------------------------------------------------------

bool EaseRateAction::validRate(float rate) { return std::isfinite(rate) && rate > 0; }

std::unique_ptr<EaseOut> EaseOut::create(std::unique_ptr<ActionInterval> action, float rate) {
  return wrapWithRate<EaseOut>(std::move(action), rate);
}

std::unique_ptr<Action> EaseOut::clone() const { return create(clonedInner(), rate_); }

// The slow end of the forward run becomes a slow start: with rate 2, eased progress at t = 0.25 is
// 0.5 forwards and 0.0625 in the reverse.
std::unique_ptr<Action> EaseOut::reverse() const { return EaseIn::create(reversedInner(), rate_); }

float EaseOut::ease(float t) const { return easing::easeOut(t, rate_); }

std::unique_ptr<EaseIn> EaseIn::create(std::unique_ptr<ActionInterval> action, float rate) {
  return wrapWithRate<EaseIn>(std::move(action), rate);
}

std::unique_ptr<Action> EaseIn::clone() const { return create(clonedInner(), rate_); }

std::unique_ptr<Action> EaseIn::reverse() const { return EaseOut::create(reversedInner(), rate_); }

float EaseIn::ease(float t) const { return easing::easeIn(t, rate_); }

std::unique_ptr<EaseBackOut> EaseBackOut::create(std::unique_ptr<ActionInterval> action) {
  return wrap<EaseBackOut>(std::move(action));
}

std::unique_ptr<Action> EaseBackOut::clone() const { return create(clonedInner()); }

// The two back curves mirror each other, backOut(t) = 1 - backIn(1 - t), so swapping them retraces
// the path.
std::unique_ptr<Action> EaseBackOut::reverse() const { return EaseBackIn::create(reversedInner()); }

float EaseBackOut::ease(float t) const { return easing::backOut(t); }

std::unique_ptr<EaseBackIn> EaseBackIn::create(std::unique_ptr<ActionInterval> action) {
  return wrap<EaseBackIn>(std::move(action));
}

std::unique_ptr<Action> EaseBackIn::clone() const { return create(clonedInner()); }

std::unique_ptr<Action> EaseBackIn::reverse() const { return EaseBackOut::create(reversedInner()); }

float EaseBackIn::ease(float t) const { return easing::backIn(t); }

}  // namespace engine::actions
