/*
 * Steps the running actions of each target and lets their call-backs add or remove actions
 * meanwhile. An entry per target is owned by entries_ and indexed by byTarget_, and the two must
 * change together. During update, new actions wait in pending_, while removed ones leave a null
 * slot and move to retired_, so no list shifts and no action is freed under a running step. The
 * end of update sweeps the slots, frees the retired actions and files the pending ones.
 */
#include "engine/actions/action_manager.h"

#include <algorithm>

namespace engine::actions {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

// The paused flag matters only for a new entry; an existing one keeps its own state. Entries are
// held by pointer, so the returned reference survives growth of entries_.
ActionManager::Entry& ActionManager::findOrCreate(Node* target, bool paused) {
  if (Entry* entry = find(target)) return *entry;
  auto entry = std::make_unique<Entry>();
  entry->target = target;
  entry->paused = paused;
  Entry* raw = entry.get();
  entries_.push_back(std::move(entry));
  byTarget_[target] = raw;
  return *raw;
}

void ActionManager::addAction(std::unique_ptr<Action> action, Node* target, bool paused) {
  if (!action || !target) return;
  Action* raw = action.get();
  if (updating_) {
    pending_.push_back({target, std::move(action), paused});
  } else {
    findOrCreate(target, paused).actions.push_back(std::move(action));
  }
  // Started at once even when it is pending, but not stepped before the next update.
  raw->startWithTarget(target);
}

void ActionManager::retire(std::unique_ptr<Action> action) {
  action->markDiscarded();
  // The action may be the one whose step is on the call stack, so it has to live until the update
  // is over.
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
    // While updating, the emptied slots go when the update is over.
    if (!updating_) entry->actions.clear();
  }
  for (auto& p : pending_) {
    if (p.target == target && p.action) retire(std::move(p.action));
  }
  // Dropping entries during an update would shift entries_ under the loop there.
  if (!updating_) dropEmptyEntries();
}

void ActionManager::removeAction(Action* action) {
  for (auto& entry : entries_) {
    auto& list = entry->actions;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == action) {
        retire(std::move(*it));
        // Erasing while updating would shift the actions still to be stepped.
        if (!updating_) list.erase(it);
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
  if (Entry* entry = find(target)) {
    for (auto& action : entry->actions) {
      // Slots can be null while an update runs, so each is tested before use.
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
  if (Entry* entry = find(target)) {
    for (auto& action : entry->actions) count += action ? 1 : 0;
  }
  for (auto& p : pending_) count += (p.target == target && p.action) ? 1 : 0;
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  if (Entry* entry = find(target)) entry->paused = true;
  // Pending actions carry their own flag, which decides the state of an entry created for them
  // later.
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
  // Entries may be added while stepping; they are only appended.
  for (size_t e = 0; e < entries_.size(); ++e) {
    Entry* entry = entries_[e].get();
    // Read once per target, so a pause made by one of its own actions takes effect from the next
    // update.
    if (entry->paused) continue;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
      Action* action = entry->actions[i].get();
      if (!action) continue;
      action->step(dt);
      // The step may have discarded this action (or all of the target's).
      if (entry->actions[i].get() != action) continue;
      if (action->isDone()) {
        action->stop();
        // Completed, not discarded: released after the update.
        if (entry->actions[i].get() == action) retired_.push_back(std::move(entry->actions[i]));
      }
    }
    std::erase_if(entry->actions, [](const auto& a) { return a == nullptr; });
  }
  // A call-back may have discarded the actions of targets already stepped.
  if (discardedWhileUpdating_) {
    // The sweep above covers only the entry just stepped, so earlier and paused ones are swept
    // here.
    for (auto& entry : entries_) {
      std::erase_if(entry->actions, [](const auto& a) { return a == nullptr; });
    }
    discardedWhileUpdating_ = false;
  }
  updating_ = false;
  retired_.clear();

  // Swapped, not moved, so that both vectors keep their storage.
  arriving_.swap(pending_);
  for (auto& p : arriving_) {
    // Actions removed while pending are null here and create no entry.
    if (p.action) findOrCreate(p.target, p.paused).actions.push_back(std::move(p.action));
  }
  arriving_.clear();
  dropEmptyEntries();
}

void ActionManager::dropEmptyEntries() {
  std::erase_if(entries_, [this](const std::unique_ptr<Entry>& entry) {
    if (!entry->actions.empty()) return false;
    // The index goes with the entry, or find would return a dangling pointer.
    byTarget_.erase(entry->target);
    return true;
  });
}

}  // namespace engine::actions
