/*
 * Moves, scales, rotates and hops a node by computing its state from a start value and the
 * progress t, not by adding up frame steps. The start value is read in startWithTarget(), so that
 * call must come before update(). To-actions aim at a fixed end state, By-actions at a change
 * relative to the start. Progress is not clamped here, so an easing that leaves [0, 1] carries the
 * node beyond its start or end.
 */
#include "engine/actions/transform_actions.h"

#include <cmath>

#include "engine/actions/parameter_checks.h"
#include "engine/core/node.h"

namespace engine::actions {
namespace {

// Exact at t = 1, so To-actions land on their target.
Vec2 lerp(Vec2 a, Vec2 b, float t) { return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)}; }

// The factories store their parameters first and let this decide: on a bad parameter or duration
// the half-built action is destroyed with the argument and the caller gets null.
template <class T>
std::unique_ptr<T> initialised(std::unique_ptr<T> action, float duration, bool valid) {
  if (!valid || !action->initWithDuration(duration)) return nullptr;
  return action;
}

}  // namespace

// --- MoveTo / MoveBy -------------------------------------------------------

std::unique_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
  auto action = std::make_unique<MoveTo>();
  action->end_ = position;
  return initialised(std::move(action), duration, detail::allFinite(position.x, position.y));
}

std::unique_ptr<Action> MoveTo::clone() const { return create(duration(), end_); }

// The start is known only once the action runs, so this and the other To-actions here have no
// reverse, and neither has a Sequence or Spawn that contains one.
std::unique_ptr<Action> MoveTo::reverse() const { return nullptr; }

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

// Sets the position outright, so a shift made by other code since the last update is overwritten,
// unlike in MoveBy.
void MoveTo::update(float t) {
  if (target_) target_->setPosition(lerp(start_, end_, t));
}

std::unique_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
  auto action = std::make_unique<MoveBy>();
  action->delta_ = delta;
  return initialised(std::move(action), duration, detail::allFinite(delta.x, delta.y));
}

std::unique_ptr<Action> MoveBy::clone() const { return create(duration(), delta_); }

std::unique_ptr<Action> MoveBy::reverse() const { return create(duration(), delta_ * -1); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Both begin equal so that the first update() sees no outside shift.
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (!target_) return;
  // Takes in what others did to the position since the last update, so that several relative moves
  // on one node add up. With start 0 and delta 10, t = 0.5 writes 5; if the node is then found at
  // 8, the start becomes 3, and t = 0.6 writes 9.
  start_ = start_ + (target_->getPosition() - previous_);
  previous_ = start_ + delta_ * t;
  target_->setPosition(previous_);
}

// --- ScaleTo / ScaleBy -----------------------------------------------------

std::unique_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
  return create(duration, scale, scale);
}

std::unique_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto action = std::make_unique<ScaleTo>();
  action->endX_ = scaleX;
  action->endY_ = scaleY;
  return initialised(std::move(action), duration, detail::allFinite(scaleX, scaleY));
}

std::unique_ptr<Action> ScaleTo::clone() const { return create(duration(), endX_, endY_); }

std::unique_ptr<Action> ScaleTo::reverse() const { return nullptr; }

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (target_) target_->setScale(std::lerp(startX_, endX_, t), std::lerp(startY_, endY_, t));
}

std::unique_ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
  return create(duration, factor, factor);
}

std::unique_ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
  auto action = std::make_unique<ScaleBy>();
  action->factorX_ = factorX;
  action->factorY_ = factorY;
  return initialised(std::move(action), duration, detail::allFinite(factorX, factorY));
}

std::unique_ptr<Action> ScaleBy::clone() const { return create(duration(), factorX_, factorY_); }

std::unique_ptr<Action> ScaleBy::reverse() const {
  // A factor of 0 cannot be undone. Otherwise the reciprocals restore the scale, 2 becoming 0.5; a
  // factor so tiny that its reciprocal overflows is refused by the finite check in create().
  if (factorX_ == 0 || factorY_ == 0) return nullptr;
  return create(duration(), 1 / factorX_, 1 / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

// The scale grows in a straight line from the captured start, so factors do not compound from
// frame to frame: start 2 with factor 3 runs to 6 and stands at 4 at t = 0.5. Changes others make
// to the scale meanwhile are overwritten.
void ScaleBy::update(float t) {
  if (!target_) return;
  target_->setScale(std::lerp(startX_, startX_ * factorX_, t),
                    std::lerp(startY_, startY_ * factorY_, t));
}

// --- RotateTo / RotateBy ---------------------------------------------------

std::unique_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
  auto action = std::make_unique<RotateTo>();
  action->angle_ = degrees;
  return initialised(std::move(action), duration, detail::allFinite(degrees));
}

// Picks the shorter way round: from 350 to 10 the difference of -340 becomes 20, and from 370 to
// 350 the start counts as 10, so 340 becomes -20. A difference of exactly 180 keeps its sign. Only
// one turn is taken off, so from 0 to 720 still turns 360.
float RotateTo::shortTurn(float from, float to) {
  float turn = to - std::fmod(from, 360.0f);
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  return turn;
}

std::unique_ptr<Action> RotateTo::clone() const { return create(duration(), angle_); }

std::unique_ptr<Action> RotateTo::reverse() const { return nullptr; }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  const float from = target->getRotation();
  // Drops whole turns, so a node at 730 continues from 10. The end is start_ + turn_, which may
  // differ from angle_ by a full turn: going from 350 to 10 ends at 370.
  start_ = std::fmod(from, 360.0f);
  turn_ = shortTurn(from, angle_);
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(std::lerp(start_, start_ + turn_, t));
}

std::unique_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
  auto action = std::make_unique<RotateBy>();
  action->turn_ = degrees;
  return initialised(std::move(action), duration, detail::allFinite(degrees));
}

std::unique_ptr<Action> RotateBy::clone() const { return create(duration(), turn_); }

std::unique_ptr<Action> RotateBy::reverse() const { return create(duration(), -turn_); }

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The rotation is taken as it is, and turn_ is not shortened, so a turn of 720 goes round twice.
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(std::lerp(start_, start_ + turn_, t));
}

// --- JumpBy / JumpTo -------------------------------------------------------

float JumpBy::hopHeight(float t, float height, int jumps) {
  const float frac = std::fmod(t * static_cast<float>(jumps), 1.0f);
  return height * 4 * frac * (1 - frac);
}

std::unique_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
  auto action = std::make_unique<JumpBy>();
  action->delta_ = delta;
  action->height_ = height;
  action->jumps_ = jumps;
  return initialised(std::move(action), duration,
                     jumps >= 0 && detail::allFinite(delta.x, delta.y, height));
}

std::unique_ptr<Action> JumpBy::clone() const {
  return create(duration(), delta_, height_, jumps_);
}

std::unique_ptr<Action> JumpBy::reverse() const {
  // The height keeps its sign because each hop is symmetric: only the path is turned round, and
  // the node still hops the same way.
  return create(duration(), delta_ * -1, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
  if (!target_) return;
  start_ = start_ + (target_->getPosition() - previous_);
  const Vec2 path = delta_ * t;
  // The hop is part of previous_, so the next update does not mistake it for a shift made by
  // others.
  previous_ = start_ + Vec2{path.x, path.y + hopHeight(t, height_, jumps_)};
  target_->setPosition(previous_);
}

std::unique_ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
  auto action = std::make_unique<JumpTo>();
  action->end_ = position;
  action->height_ = height;
  action->jumps_ = jumps;
  return initialised(std::move(action), duration,
                     jumps >= 0 && detail::allFinite(position.x, position.y, height));
}

std::unique_ptr<Action> JumpTo::clone() const { return create(duration(), end_, height_, jumps_); }

std::unique_ptr<Action> JumpTo::reverse() const { return nullptr; }

void JumpTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void JumpTo::update(float t) {
  if (!target_) return;
  const Vec2 onPath = lerp(start_, end_, t);
  // The hop height is 0 at t = 1 and lerp() is exact there, so the node lands on end_.
  target_->setPosition({onPath.x, onPath.y + JumpBy::hopHeight(t, height_, jumps_)});
}

}  // namespace engine::actions
