/*
 * Drives several actions from one clock, giving each member the time it has not yet had, up to its
 * own duration. step() and update() both lead to advanceTo(), where members finish one by one;
 * running_ counts those left, and the spawn is done at zero.
 */
#include "engine/actions/spawn.h"

#include <algorithm>

#include "engine/actions/delay_time.h"
#include "engine/actions/sequence.h"

namespace engine::actions {

std::unique_ptr<Spawn> Spawn::create(ActionList actions) {
  if (!isCombinable(actions)) return nullptr;
  float longest = 0;
  for (const auto& action : actions) longest = std::max(longest, action->duration());
  auto spawn = std::make_unique<Spawn>();
  if (!spawn->initWithDuration(longest)) return nullptr;
  spawn->members_.reserve(actions.size());
  for (auto& action : actions) spawn->members_.push_back({std::move(action)});
  return spawn;
}

ActionList Spawn::clonedActions() const {
  ActionList list;
  list.reserve(members_.size());
  for (const Member& m : members_) list.push_back(actionAs<FiniteTimeAction>(m.action->clone()));
  return list;
}

std::unique_ptr<Action> Spawn::clone() const { return create(clonedActions()); }

std::unique_ptr<Action> Spawn::reverse() const {
  ActionList reversed;
  reversed.reserve(members_.size());
  for (const Member& m : members_) {
    auto back = actionAs<FiniteTimeAction>(m.action->reverse());
    if (!back) return nullptr;
    // Members of 1 s and 3 s reverse to a 2 s delay followed by the 1 s reverse, beside the 3 s
    // reverse. A member as long as the spawn needs no delay.
    const float wait = duration() - m.action->duration();
    if (wait > 0) back = Sequence::create(DelayTime::create(wait), std::move(back));
    reversed.push_back(std::move(back));
  }
  return create(std::move(reversed));
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  time_ = 0;
  running_ = members_.size();
  for (Member& m : members_) {
    m.fed = 0;
    m.running = true;
    m.action->startWithTarget(target);
  }
}

void Spawn::stop() {
  for (Member& m : members_) {
    if (m.running) m.action->stop();
    m.running = false;
  }
  running_ = 0;
  ActionInterval::stop();
}

void Spawn::step(float dt) {
  addElapsed(dt);
  advanceTo(elapsed());
}

void Spawn::update(float t) {
  advanceTo(std::clamp(static_cast<double>(t), 0.0, 1.0) * duration());
}

void Spawn::markDiscarded() {
  Action::markDiscarded();
  for (Member& m : members_) m.action->markDiscarded();
}

// Members are fed in list order. With members of 1 s and 3 s, time 2 gives the first 1 s and stops
// it, while the second gets 2 s and runs on. A zero-length member completes on the first call with
// a step of 0.
void Spawn::advanceTo(double time) {
  time_ = std::max(time_, time);
  for (Member& m : members_) {
    if (!m.running) continue;
    FiniteTimeAction& action = *m.action;
    const double end = action.duration();
    const bool completes = time_ + kTimeTolerance >= end;
    const float dt = static_cast<float>(std::max(0.0, std::min(time_, end) - m.fed));
    action.step(dt);
    m.fed += dt;
    // A member's step can discard the spawn, for example through a CallFunc; the members after it
    // then get no time.
    if (isDiscarded()) return;
    if (!completes) continue;
    // The member is marked finished before its stop() runs, so if that discards the spawn, a later
    // Spawn::stop() does not stop it twice.
    m.running = false;
    --running_;
    action.stop();
    if (isDiscarded()) return;
  }
}

}  // namespace engine::actions
