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
  spawn->progress_.resize(actions.size());
  spawn->actions_ = std::move(actions);
  return spawn;
}

std::unique_ptr<Action> Spawn::clone() const { return create(cloneAll(actions_)); }

std::unique_ptr<Action> Spawn::reverse() const {
  ActionList reversed;
  reversed.reserve(actions_.size());
  for (const auto& action : actions_) {
    auto back = actionAs<FiniteTimeAction>(action->reverse());
    if (!back) return nullptr;
    const float wait = duration() - action->duration();
    if (wait > 0) back = Sequence::create(DelayTime::create(wait), std::move(back));
    reversed.push_back(std::move(back));
  }
  return create(std::move(reversed));
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  time_ = 0;
  running_ = actions_.size();
  for (size_t i = 0; i < actions_.size(); ++i) {
    progress_[i] = {0, true};
    actions_[i]->startWithTarget(target);
  }
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (progress_[i].running) actions_[i]->stop();
    progress_[i].running = false;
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
  markAllDiscarded(actions_);
}

void Spawn::advanceTo(double time) {
  time_ = std::max(time_, time);
  for (size_t i = 0; i < actions_.size(); ++i) {
    Progress& progress = progress_[i];
    if (!progress.running) continue;
    FiniteTimeAction& action = *actions_[i];
    const double end = action.duration();
    const bool completes = time_ + kTimeTolerance >= end;
    const float dt = static_cast<float>(std::max(0.0, std::min(time_, end) - progress.fed));
    action.step(dt);
    progress.fed += dt;
    if (isDiscarded()) return;
    if (!completes) continue;
    progress.running = false;
    --running_;
    action.stop();
    if (isDiscarded()) return;
  }
}

}  // namespace engine::actions
