// A scene change drawn over time: the outgoing scene, then the incoming one.
// The incoming scene enters (its actions run) when the transition starts;
// the outgoing one keeps running until the transition ends.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/scene.h"

namespace engine {

enum class TransitionKind {
  kFlipX,      // half-turn of the old scene about the vertical axis, then of the new
  kFlipY,      // the same about the horizontal axis
  kSlideInL,   // the new scene slides in from the left
  kSlideInR,   // the new scene slides in from the right
  kFadeBlack,  // fade out to black, then in
};

// Trace name of a transition kind: flip_x, flip_y, slide_in_l, slide_in_r, fade.
std::string_view transitionName(TransitionKind kind);

class TransitionScene : public Scene {
 public:
  TransitionScene(TransitionKind kind, float duration, std::unique_ptr<Scene> in,
                  std::unique_ptr<Scene> out);
  ~TransitionScene() override;
  const char* typeName() const override { return "Scene"; }

  TransitionKind kind() const { return kind_; }
  float duration() const { return duration_; }
  // 0 at the start, 1 at the end.
  float progress() const;
  Scene* inScene() const { return in_.get(); }
  Scene* outScene() const { return out_.get(); }

  // Advances the transition; true once it has run its duration.
  bool advance(float dt);
  std::unique_ptr<Scene> releaseInScene() { return std::move(in_); }
  std::unique_ptr<Scene> releaseOutScene() { return std::move(out_); }

  void onEnter() override;
  void onExit() override;

 private:
  TransitionKind kind_;
  float duration_;
  double elapsed_ = 0;
  std::unique_ptr<Scene> in_;
  std::unique_ptr<Scene> out_;
};

}  // namespace engine
