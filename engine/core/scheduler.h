// One-shot call-backs of nodes, run after a delay of running time. Owned by
// the director; main thread only. A paused target's timers do not advance.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  using Callback = std::function<void(float elapsed)>;

  void scheduleOnce(Node* target, Callback callback, float delay, bool paused);
  void unscheduleAllForTarget(Node* target);
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Advances every timer; due call-backs run in order of scheduling.
  void update(float dt);

 private:
  struct Timer {
    Node* target;
    Callback callback;
    double remaining;
    double elapsed;
    bool paused;
    bool cancelled;
    bool fresh;  // added during this update; waits for the next one
  };
  std::vector<Timer> timers_;
  bool updating_ = false;
};

}  // namespace engine
