#include "engine/core/action_manager.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(Node* target) {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : &entries_[it->second];
}

ActionManager::Entry& ActionManager::findOrCreate(Node* target, bool paused) {
  if (Entry* entry = find(target)) {
    // An emptied entry waiting to be dropped takes the new action's state.
    if (entry->actions.empty()) entry->paused = paused;
    return *entry;
  }
  byTarget_[target] = entries_.size();
  Entry& entry = entries_.emplace_back();
  entry.target = target;
  entry.paused = paused;
  return entry;
}

void ActionManager::addAction(std::unique_ptr<Action> action, Node* target, bool paused) {
  if (!action || !target) return;
  Action* raw = action.get();
  if (updating_) {
    pending_.push_back({target, std::move(action), paused});
  } else {
    findOrCreate(target, paused).actions.push_back(std::move(action));
  }
  raw->startWithTarget(target);
}

void ActionManager::retire(std::unique_ptr<Action> action) {
  action->markDiscarded();
  if (updating_) {
    retired_.push_back(std::move(action));
    discardedWhileUpdating_ = true;
  }
  // Otherwise it is released here.
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (Entry* entry = find(target)) {
    for (auto& action : entry->actions) {
      if (action) retire(std::move(action));
    }
    // While updating, the emptied slots go when the update is over; the
    // entry itself goes at the end of the next update.
    if (!updating_) entry->actions.clear();
    emptyEntries_ = true;
  }
  for (auto& p : pending_) {
    if (p.target == target && p.action) retire(std::move(p.action));
  }
}

void ActionManager::removeAction(Action* action) {
  for (auto& entry : entries_) {
    auto& list = entry.actions;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == action) {
        retire(std::move(*it));
        // Erasing while updating would shift the actions still to be stepped.
        if (!updating_) list.erase(it);
        if (list.empty()) emptyEntries_ = true;
        return;
      }
    }
  }
  for (auto& p : pending_) {
    if (p.action.get() == action) {
      retire(std::move(p.action));
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  if (const Entry* entry = find(target)) {
    for (auto& action : entry->actions) {
      if (action && action->tag() == tag) return action.get();
    }
  }
  for (auto& p : pending_) {
    if (p.target == target && p.action && p.action->tag() == tag) return p.action.get();
  }
  return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  int count = 0;
  if (const Entry* entry = find(target)) {
    for (auto& action : entry->actions) count += action ? 1 : 0;
  }
  for (auto& p : pending_) count += (p.target == target && p.action) ? 1 : 0;
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  if (Entry* entry = find(target)) entry->paused = true;
  for (auto& p : pending_) {
    if (p.target == target) p.paused = true;
  }
}

void ActionManager::resumeTarget(Node* target) {
  if (Entry* entry = find(target)) entry->paused = false;
  for (auto& p : pending_) {
    if (p.target == target) p.paused = false;
  }
}

void ActionManager::update(float dt) {
  updating_ = true;
  // No entry is added while stepping (new actions wait in pending_), so the
  // references stay valid.
  for (Entry& entry : entries_) {
    if (entry.paused) continue;
    bool holes = false;
    for (size_t i = 0; i < entry.actions.size(); ++i) {
      Action* action = entry.actions[i].get();
      if (!action) {
        holes = true;
        continue;
      }
      action->step(dt);
      // The step may have discarded this action (or all of the target's).
      if (entry.actions[i].get() != action) {
        holes = true;
        continue;
      }
      if (action->isDone()) {
        action->stop();
        // Completed, not discarded: released after the update.
        if (entry.actions[i].get() == action) retired_.push_back(std::move(entry.actions[i]));
        holes = true;
      }
    }
    if (holes) compact(entry);
  }
  // A call-back may have discarded the actions of targets already stepped.
  if (discardedWhileUpdating_) {
    for (Entry& entry : entries_) compact(entry);
    discardedWhileUpdating_ = false;
  }
  updating_ = false;
  retired_.clear();

  // Swapped, not moved, so that both vectors keep their storage.
  arriving_.swap(pending_);
  for (auto& p : arriving_) {
    if (p.action) findOrCreate(p.target, p.paused).actions.push_back(std::move(p.action));
  }
  arriving_.clear();
  if (emptyEntries_) dropEmptyEntries();
}

void ActionManager::compact(Entry& entry) {
  std::erase_if(entry.actions, [](const auto& a) { return a == nullptr; });
  if (entry.actions.empty()) emptyEntries_ = true;
}

void ActionManager::dropEmptyEntries() {
  emptyEntries_ = false;
  std::erase_if(entries_, [](const Entry& entry) { return entry.actions.empty(); });
  byTarget_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) byTarget_[entries_[i].target] = i;
}

}  // namespace engine
