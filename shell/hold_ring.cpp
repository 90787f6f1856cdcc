/*
 * Runs a hold as one action sequence on the ring sprite, whose end removes the ring and calls the
 * caller's function. The ring pointer is also the state: non-null while a hold runs.
 */
#include "shell/hold_ring.h"

#include "engine/actions/actions.h"

namespace shell {

using engine::actions::CallFunc;
using engine::actions::ScaleTo;
using engine::actions::Sequence;

void HoldRing::start(const engine::render::Sprite& control, float fullScale,
                     std::function<void()> done, float startShare) {
  cancel();
  // Kept as a bare pointer and read on finger moves, so the control must outlive the hold.
  control_ = &control;
  auto ring = engine::render::Sprite::create(image_);
  ring->setPosition(control.getPosition());
  ring->setScale(startShare * fullScale);
  ring_ = parent_.addChild(std::move(ring), z_);
  ring_->runAction(Sequence::create(ScaleTo::create(seconds_, fullScale),
                                    CallFunc::create([this, done = std::move(done)] {
                                      // The ring's actions, this one with them,
                                      // go with the ring.
                                      const std::function<void()> then = done;
                                      // Clearing first lets `then` start a new hold; the local
                                      // copy survives the removal of this closure.
                                      cancel();
                                      then();
                                    })));
}

void HoldRing::fingerAt(engine::Vec2 point) {
  if (holding() && !control_->getBoundingBox().containsPoint(point)) cancel();
}

void HoldRing::cancel() {
  if (!ring_) return;
  ring_->stopAllActions();
  ring_->removeFromParent();
  ring_ = nullptr;
}

}  // namespace shell
