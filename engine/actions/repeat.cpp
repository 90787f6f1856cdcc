/*
 * Drives an inner action through successive rounds, with RoundRunner splitting the time it is
 * given into steps that end exactly at round boundaries. Repeat counts the completed rounds and
 * can be driven by step() or by eased progress through update(); RepeatForever restarts after
 * every completed round. The inner action may run code that discards the repeat, so the runner
 * checks its owner after each step and each stop.
 */
#include "engine/actions/repeat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::actions {

// --- RoundRunner -----------------------------------------------------------

void RoundRunner::start(FiniteTimeAction& inner, Node* target) {
  roundTime_ = fed_ = 0;
  inner.startWithTarget(target);
}

// With a round of 1 s and dt = 2.5, the inner action gets steps of 1, 1 and 0.5; two rounds are
// returned as completed and the third is left running.
uint64_t RoundRunner::advance(FiniteTimeAction& inner, Node* target, const Action& owner, double dt,
                              uint64_t maxRounds, bool restartAfterLast) {
  roundTime_ += std::max(0.0, dt);
  const double length = inner.duration();
  uint64_t completed = 0;
  while (completed < maxRounds) {
    const bool completes = roundTime_ + kTimeTolerance >= length;
    // The lower bound matters after a round that ended early within the tolerance: roundTime_ is
    // then slightly negative, and the inner action must not get a negative step.
    const float step = static_cast<float>(std::max(0.0, std::min(roundTime_, length) - fed_));
    inner.step(step);
    // Adding the rounded float that was really handed over lets the next step make up for the
    // rounding.
    fed_ += step;
    if (owner.isDiscarded() || !completes) return completed;
    inner.stop();
    ++completed;
    if (owner.isDiscarded()) return completed;
    // What the tolerance let the round end early is owed to the next one.
    roundTime_ -= length;
    fed_ = 0;
    // The inner action stays stopped after the last round, which is why Repeat::stop() calls its
    // stop() only while rounds remain.
    if (completed == maxRounds && !restartAfterLast) return completed;
    inner.startWithTarget(target);
  }
  return completed;
}

// --- Repeat ----------------------------------------------------------------

std::unique_ptr<Repeat> Repeat::create(std::unique_ptr<FiniteTimeAction> action, unsigned times) {
  if (!action || times == 0) return nullptr;
  // The product is formed in double so that an overflow can be seen before the narrowing to float.
  const double total = static_cast<double>(action->duration()) * times;
  if (total > std::numeric_limits<float>::max()) return nullptr;
  auto repeat = std::make_unique<Repeat>();
  if (!repeat->initWithDuration(static_cast<float>(total))) return nullptr;
  repeat->inner_ = std::move(action);
  repeat->times_ = times;
  return repeat;
}

std::unique_ptr<Action> Repeat::clone() const {
  return create(actionAs<FiniteTimeAction>(inner_->clone()), times_);
}

std::unique_ptr<Action> Repeat::reverse() const {
  return create(actionAs<FiniteTimeAction>(inner_->reverse()), times_);
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  round_ = 0;
  time_ = 0;
  if (inner_) rounds_.start(*inner_, target);
}

void Repeat::stop() {
  if (inner_ && round_ < times_) inner_->stop();
  // Marks the repeat as done, so a later step() or update() no longer reaches the inner action.
  round_ = times_;
  ActionInterval::stop();
}

void Repeat::step(float dt) {
  addElapsed(dt);
  advance(std::max(0.0f, dt));
}

// Turns absolute progress into a time difference: with three rounds of 2 s, t = 0.5 means 3 s, so
// if 2 s have passed the runner advances by 1 s. Progress that falls back gives a negative
// difference, which advance() treats as 0.
void Repeat::update(float t) {
  const double time = std::clamp(static_cast<double>(t), 0.0, 1.0) * inner_->duration() * times_;
  advance(time - time_);
}

void Repeat::markDiscarded() {
  Action::markDiscarded();
  if (inner_) inner_->markDiscarded();
}

void Repeat::advance(double dt) {
  if (!inner_ || round_ >= times_) return;
  dt = std::max(0.0, dt);
  time_ += dt;
  round_ += rounds_.advance(*inner_, target_, *this, dt, times_ - round_, false);
}

// --- RepeatForever ---------------------------------------------------------

std::unique_ptr<RepeatForever> RepeatForever::create(std::unique_ptr<FiniteTimeAction> action) {
  if (!action) return nullptr;
  auto repeat = std::make_unique<RepeatForever>();
  repeat->inner_ = std::move(action);
  return repeat;
}

std::unique_ptr<Action> RepeatForever::clone() const {
  return create(actionAs<FiniteTimeAction>(inner_->clone()));
}

std::unique_ptr<Action> RepeatForever::reverse() const {
  return create(actionAs<FiniteTimeAction>(inner_->reverse()));
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) rounds_.start(*inner_, target);
}

void RepeatForever::stop() {
  if (inner_) inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  if (!inner_) return;
  // Without this limit a zero-length round would repeat within one step
  // without end.
  const uint64_t maxRounds =
      inner_->duration() > 0 ? std::numeric_limits<uint64_t>::max() : uint64_t{1};
  rounds_.advance(*inner_, target_, *this, std::max(0.0f, dt), maxRounds, true);
}

void RepeatForever::markDiscarded() {
  Action::markDiscarded();
  if (inner_) inner_->markDiscarded();
}

}  // namespace engine::actions
