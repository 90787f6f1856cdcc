// Timed changes of a node's position, scale and rotation.
//
// Each reads the target's state when it starts (not when it is created), so
// in a sequence it continues from wherever the earlier actions left the node.
// To-actions end exactly on their target value. The By-actions that move
// (MoveBy, JumpBy) add to the position rather than set it: changes made to
// the position meanwhile (another action in a spawn, a drag) are kept.
// Positions in the parent's design units, rotations in degrees clockwise.
// Factories return null for a negative duration or a non-finite parameter.
#pragma once

#include <memory>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace engine::actions {

class MoveTo : public ActionInterval {
 public:
  static std::unique_ptr<MoveTo> create(float duration, Vec2 position);

  std::unique_ptr<Action> clone() const override;
  // Null: the way back depends on where the node starts.
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
 public:
  static std::unique_ptr<MoveBy> create(float duration, Vec2 delta);

  std::unique_ptr<Action> clone() const override;
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 delta_, start_, previous_;
};

class ScaleTo : public ActionInterval {
 public:
  static std::unique_ptr<ScaleTo> create(float duration, float scale);
  static std::unique_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);

  std::unique_ptr<Action> clone() const override;
  // Null: the way back depends on the scale the node starts with.
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale the node starts with.
class ScaleBy : public ActionInterval {
 public:
  static std::unique_ptr<ScaleBy> create(float duration, float factor);
  static std::unique_ptr<ScaleBy> create(float duration, float factorX, float factorY);

  std::unique_ptr<Action> clone() const override;
  // Divides by the factors; null if one is 0.
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float factorX_ = 1, factorY_ = 1;
  float startX_ = 1, startY_ = 1;
};

// Turns to an absolute angle the short way: the starting angle is first
// reduced modulo 360 (keeping its sign), and a turn of more than half a
// circle is shortened by one whole turn. The target itself is not reduced,
// so a target of 720 from any whole-turn angle makes one full clockwise turn.
class RotateTo : public ActionInterval {
 public:
  static std::unique_ptr<RotateTo> create(float duration, float degrees);

  std::unique_ptr<Action> clone() const override;
  // Null: the way back depends on the angle the node starts at.
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

  // The turn from `from` towards `to`, as described above.
  static float shortTurn(float from, float to);

 private:
  float angle_ = 0, start_ = 0, turn_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static std::unique_ptr<RotateBy> create(float duration, float degrees);

  std::unique_ptr<Action> clone() const override;
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float turn_ = 0, start_ = 0;
};

// Moves by delta while hopping `jumps` times; each hop is a parabola that
// peaks `height` above the straight path (negative heights dip below it).
class JumpBy : public ActionInterval {
 public:
  // Null also for a negative jump count.
  static std::unique_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);

  std::unique_ptr<Action> clone() const override;
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

  // The height above the straight path at progress t.
  static float hopHeight(float t, float height, int jumps);

 private:
  Vec2 delta_, start_, previous_;
  float height_ = 0;
  int jumps_ = 0;
};

// Hops to an absolute position.
class JumpTo : public ActionInterval {
 public:
  // Null also for a negative jump count.
  static std::unique_ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);

  std::unique_ptr<Action> clone() const override;
  // Null: the way back depends on where the node starts.
  std::unique_ptr<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 end_, start_;
  float height_ = 0;
  int jumps_ = 0;
};

}  // namespace engine::actions
