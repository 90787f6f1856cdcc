// Checks that the whole input dispatch is never left off. Input may be off
// only while the game changes screens:
// - once a transition of d seconds is seen running, input must be on again
//   at the latest one frame after the transition ends (d + one frame from
//   its start), unless another transition has started by then;
// - off while no transition runs (a screen has switched input off before
//   asking for its scene change), a transition must start, or input come
//   back, within the grace: the longest transition seen so far (at least
//   kMinGraceSeconds) plus one frame.
// Time counts only frames the director runs unpaused: a game in the
// background changes nothing, so it is not held against it.
#pragma once

#include <optional>
#include <string>

namespace engine {
class TransitionScene;
}

namespace platform::hardening {

class InputWatch {
 public:
  static constexpr double kMinGraceSeconds = 1.0;

  // After each frame the runner has stepped.
  void afterFrame();
  // After each input command, which may switch input off by itself.
  void afterInput() { evaluate(); }

  // What went wrong, first fault only; empty while all is well.
  const std::string& fault() const { return fault_; }
  // Virtual seconds of unpaused running so far.
  double activeSeconds() const { return active_; }

 private:
  void evaluate();

  double active_ = 0;
  double longestTransition_ = 0;
  std::optional<double> offSince_;
  double deadline_ = 0;
  const engine::TransitionScene* transition_ = nullptr;  // the last one seen running
  std::string fault_;
};

}  // namespace platform::hardening
