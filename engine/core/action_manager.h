// Runs the actions of every node. Owned by the director; main thread only.
//
// An action that completes is stopped (its stop hook runs) and released.
// Removing a target's actions discards them without stop hooks. Any of this
// may happen from inside an action's own step (a call-back removing its
// node, say): actions are never destroyed while the manager is stepping.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/action.h"

namespace engine {

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on the target. Actions added during an update first
  // step on the next update. A paused target's actions wait.
  void addAction(std::unique_ptr<Action> action, Node* target, bool paused);
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, Node* target) const;
  // Actions not yet completed, including one whose final call-back runs now.
  int numberOfRunningActionsInTarget(Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Advances every running action by dt seconds.
  void update(float dt);

 private:
  struct Entry {
    Node* target = nullptr;
    std::vector<std::unique_ptr<Action>> actions;
    bool paused = false;
  };

  Entry* find(Node* target);
  const Entry* find(Node* target) const;
  Entry& findOrCreate(Node* target, bool paused);
  void retire(std::unique_ptr<Action> action);
  // Drops the emptied slots of a target's list.
  void compact(Entry& entry);
  void dropEmptyEntries();

  std::vector<Entry> entries_;                  // in order of first use
  std::unordered_map<Node*, size_t> byTarget_;  // index into entries_
  struct Pending {
    Node* target;
    std::unique_ptr<Action> action;
    bool paused;
  };
  std::vector<Pending> pending_;                  // added while updating
  std::vector<Pending> arriving_;                 // pending_ being moved in, after updating
  std::vector<std::unique_ptr<Action>> retired_;  // released after updating
  bool updating_ = false;
  bool discardedWhileUpdating_ = false;
  bool emptyEntries_ = false;  // some target's list may have become empty
};

}  // namespace engine
