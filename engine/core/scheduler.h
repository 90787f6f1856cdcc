// One-shot call-backs of nodes, run after a delay of running time. Owned by
// the director; main thread only. A paused target's timers do not advance.
//
// A timer counts from the frame after the one it is set in: one set between
// frames (a touch, a key) or anywhere inside a frame (an action's call-back,
// another timer's, the end of a transition) first advances on the next
// update, so a screen built in any of these ways has its timers on time.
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

  // The director calls this as a frame starts, before anything of the
  // frame runs: timers set from now on wait for the next frame's update.
  void beginFrame() { inFrame_ = true; }
  // Advances every timer set before this frame; due call-backs run in order
  // of scheduling. Ends the frame for the timers.
  void update(float dt);

 private:
  struct Timer {
    Node* target;
    Callback callback;
    double remaining;
    double elapsed;
    bool paused;
    bool cancelled;
    bool fresh;  // set during this frame; waits for the next one
  };
  std::vector<Timer> timers_;
  bool updating_ = false;
  bool inFrame_ = false;
};

}  // namespace engine
