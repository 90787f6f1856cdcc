/*
 * Times a scene change by summing frame steps; progress and the end test both derive from that
 * sum. Entering the transition also enters the incoming scene, while the outgoing one gets no call
 * here.
 */
#include "engine/core/transition.h"

#include <algorithm>

namespace engine {

std::string_view transitionName(TransitionKind kind) {
  switch (kind) {
    case TransitionKind::kFlipX:
      return "flip_x";
    case TransitionKind::kFlipY:
      return "flip_y";
    case TransitionKind::kSlideInL:
      return "slide_in_l";
    case TransitionKind::kSlideInR:
      return "slide_in_r";
    case TransitionKind::kFadeBlack:
      return "fade";
  }
  return "unknown";
}

TransitionScene::TransitionScene(TransitionKind kind, float duration, std::unique_ptr<Scene> in,
                                 std::unique_ptr<Scene> out)
    : kind_(kind), duration_(std::max(0.0f, duration)), in_(std::move(in)), out_(std::move(out)) {}

TransitionScene::~TransitionScene() = default;

float TransitionScene::progress() const {
  // A zero duration counts as complete at once, which also avoids dividing by zero.
  if (duration_ <= 0) return 1;
  return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

bool TransitionScene::advance(float dt) {
  elapsed_ += dt;
  // The slack absorbs rounding in the summed steps, so a sum just short of the duration costs no
  // extra frame.
  return elapsed_ + 1e-6 >= duration_;
}

void TransitionScene::onEnter() {
  Node::onEnter();
  if (in_) in_->onEnter();
}

void TransitionScene::onExit() { Node::onExit(); }

}  // namespace engine
