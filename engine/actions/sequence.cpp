/*
 * Plays a list of actions on one shared time line, with current_ marking the running one and the
 * list size meaning done. Both step() and update() turn their input into a sequence time for
 * advanceTo(), which feeds, stops and starts actions until that time is used up.
 */
#include "engine/actions/sequence.h"

#include <algorithm>

namespace engine::actions {

std::unique_ptr<Sequence> Sequence::create(ActionList actions) {
  if (!isCombinable(actions)) return nullptr;
  double total = 0;
  for (const auto& action : actions) total += action->duration();
  auto sequence = std::make_unique<Sequence>();
  if (!sequence->initWithDuration(static_cast<float>(total))) return nullptr;
  sequence->actions_ = std::move(actions);
  // Kept in double beside the float duration so that t = 1 in update() reaches the end of the last
  // action without a rounding gap.
  sequence->total_ = total;
  return sequence;
}

std::unique_ptr<Action> Sequence::clone() const { return create(cloneAll(actions_)); }

std::unique_ptr<Action> Sequence::reverse() const {
  ActionList reversed;
  reversed.reserve(actions_.size());
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
    // A missing reverse goes into the list as null, and create() then rejects the whole list.
    reversed.push_back(actionAs<FiniteTimeAction>((*it)->reverse()));
  }
  return create(std::move(reversed));
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentBegin_ = currentFed_ = time_ = 0;
  if (!actions_.empty()) actions_.front()->startWithTarget(target);
}

void Sequence::stop() {
  if (current_ < actions_.size()) actions_[current_]->stop();
  current_ = actions_.size();
  ActionInterval::stop();
}

bool Sequence::isDone() const { return current_ >= actions_.size(); }

void Sequence::step(float dt) {
  addElapsed(dt);
  advanceTo(elapsed());
}

void Sequence::update(float t) { advanceTo(std::clamp(static_cast<double>(t), 0.0, 1.0) * total_); }

void Sequence::markDiscarded() {
  Action::markDiscarded();
  markAllDiscarded(actions_);
}

void Sequence::feedCurrent(double time) {
  // The difference can be negative when the previous action ended within the tolerance before its
  // time, hence the lower bound of 0.
  const float dt = static_cast<float>(std::max(0.0, time - currentBegin_ - currentFed_));
  actions_[current_]->step(dt);
  currentFed_ += dt;
}

// With actions of 1 s and 2 s, a first call with time 1.5 feeds 1 s to the first, stops it, starts
// the second at 1 and feeds it 0.5 s.
void Sequence::advanceTo(double time) {
  time_ = std::max(time_, time);
  while (current_ < actions_.size()) {
    FiniteTimeAction& action = *actions_[current_];
    const double end = currentBegin_ + action.duration();
    if (time_ + kTimeTolerance < end) {
      feedCurrent(time_);
      return;
    }
    feedCurrent(end);
    // The step may have run a callback that discarded the sequence; nothing more may then be
    // stopped or started.
    if (isDiscarded()) return;
    action.stop();
    if (isDiscarded()) return;
    ++current_;
    currentBegin_ = end;
    currentFed_ = 0;
    if (current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
  }
}

}  // namespace engine::actions
