/*
 * Builds the home screen's motion. Apart from the clouds and the button press, each action is a
 * timed opening that brings a node to rest, followed by an endless loop. Scales are read from the
 * layout globals when a builder is called, so CustomScaleX must be set before that. Slides aim at
 * an absolute place while button drops move by a fixed distance, so the caller has to put each
 * node at the matching start.
 */
#include "screens/home_animations.h"

#include <utility>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/runtime/runtime.h"
#include "shell/endless_actions.h"
#include "shell/globals.h"
#include "shell/layout.h"

namespace home {
namespace {

using engine::Vec2;
using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::EaseOut;
using engine::FiniteTimeAction;
using engine::actions::JumpBy;
using engine::actions::MoveBy;
using engine::actions::MoveTo;
using engine::actions::RepeatForever;
using engine::actions::RotateBy;
using engine::actions::RotateTo;
using engine::actions::ScaleTo;
using engine::actions::Sequence;
using engine::actions::Spawn;

// At rate 1 a power-curve ease leaves time unchanged, so the wrapped action keeps its even pace.
std::unique_ptr<EaseOut> linearEaseOut(std::unique_ptr<engine::ActionInterval> action) {
  return EaseOut::create(std::move(action), 1);
}

// A hop in place.
std::unique_ptr<JumpBy> hop(float seconds, float height, int hops) {
  // There is no displacement: the node lands where it took off, so repeated hops do not drift. A
  // negative height makes it dip.
  return JumpBy::create(seconds, Vec2{0, 0}, height, hops);
}

std::unique_ptr<FiniteTimeAction> squashLoop() {
  const float x = POSITION_X(), y = POSITION_Y();
  return Sequence::create(ScaleTo::create(0.5f, 1.2f * x, y), ScaleTo::create(0.5f, x, 1.2f * y),
                          ScaleTo::create(0.5f, 1.1f * x, y), ScaleTo::create(0.5f, x, 1.1f * y),
                          ScaleTo::create(0.5f, shell::meanUnit()),
                          DelayTime::create(oneOfTwoWaits(1)));
}

std::unique_ptr<FiniteTimeAction> spinLoop(float d1, float d2) {
  const float x = POSITION_X(), y = POSITION_Y(), u = shell::meanUnit();
  // Dividing by the largest 32-bit value gives r from 0 to 1, so the middle pause lasts 0.5 to 1
  // s; a draw of half the range gives 0.75 s.
  const double r = engine::runtime::clock().random32() / 4294967295.0;
  // Each spin is two full turns, so the node ends at the angle it had. The negative x scale then
  // mirrors it by passing through zero width.
  return Sequence::create(
      Spawn::create(RotateBy::create(1.5f, d1 * 720), ScaleTo::create(1.5f, 1.1f * u)),
      DelayTime::create(float(0.5 + 0.5 * r)),
      Spawn::create(RotateBy::create(1.5f, d2 * 720), ScaleTo::create(1.5f, u)),
      ScaleTo::create(0.8f, -x, y), ScaleTo::create(0.8f, x, y),
      DelayTime::create(oneOfTwoWaits(2)));
}

}  // namespace

float oneOfTwoWaits(float n) { return n + float(engine::runtime::clock().random32() & 1u); }

std::unique_ptr<engine::Action> slideInThenSquash(Vec2 start, float dx) {
  // The target is start.x + dx wherever the node stands, so start must be its position. From x =
  // 1997 with dx = -1024 it stops at 973 after 2.5 s; the loop begins at 3.3 s.
  return Sequence::create(
      DelayTime::create(2), MoveTo::create(0.5f, Vec2{start.x + dx, start.y}),
      Spawn::create(RotateBy::create(0.3f, 720), ScaleTo::create(0.3f, shell::meanUnit())),
      DelayTime::create(0.5f), shell::endlessly(squashLoop()));
}

std::unique_ptr<engine::Action> growThenSpin(float d1, float d2) {
  // The caller sets the scale to 0 first, so the node appears from nothing. The loop begins after
  // 5 or 6 s.
  return Sequence::create(DelayTime::create(2), ScaleTo::create(0.5f, shell::meanUnit()),
                          RotateBy::create(1.5f, -720), DelayTime::create(oneOfTwoWaits(1)),
                          shell::endlessly(spinLoop(d1, d2)));
}

std::unique_ptr<engine::Action> slideInThenBlink(engine::render::Sprite* sprite,
                                                          Vec2 start, float dx, std::string first,
                                                          std::string second) {
  auto startBlinking = [sprite, first = std::move(first), second = std::move(second)] {
    // The first image shows for 0.3 s and the second for 3 or 4 s. Both call-backs keep their own
    // copies of the names, since they run on after this lambda has returned.
    sprite->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create([sprite, first] { sprite->setTexture(first); }), DelayTime::create(0.3f),
        CallFunc::create([sprite, second] { sprite->setTexture(second); }),
        DelayTime::create(oneOfTwoWaits(3)))));
  };
  return Sequence::create(DelayTime::create(1), MoveTo::create(0.8f, Vec2{start.x + dx, start.y}),
                          CallFunc::create(std::move(startBlinking)));
}

std::unique_ptr<engine::Action> cloudDrift(Vec2 start, bool waitFirst) {
  return RepeatForever::create(shell::cloudCrossing(
      start, 1650, 30, 85 * POSITION_X() - 550, 25,
      waitFirst ? shell::CloudRest::kBeforeCrossing : shell::CloudRest::kAfterCrossing));
}

std::unique_ptr<engine::Action> titleTimeline() {
  const float x = POSITION_X(), y = POSITION_Y();
  // The moves take 4 s before the rest. Each distortion is undone within the round: the tilt
  // returns to 0 and the upside-down y scale to upright.
  auto loop = Sequence::create(hop(1.0f, 20 * y, 1), ScaleTo::create(0.3f, 0.9f * x, y),
                               ScaleTo::create(0.3f, x, 1.1f * y), ScaleTo::create(0.3f, x, y),
                               RotateTo::create(0.3f, -5), RotateTo::create(0.3f, 5),
                               RotateTo::create(0.3f, 0), ScaleTo::create(0.6f, x, -y),
                               ScaleTo::create(0.6f, x, y), DelayTime::create(oneOfTwoWaits(3)));
  return Sequence::create(DelayTime::create(1.8f),
                          linearEaseOut(ScaleTo::create(0.5f, shell::meanUnit())),
                          DelayTime::create(0.2f), shell::endlessly(std::move(loop)));
}

std::unique_ptr<engine::Action> playButtonTimeline() {
  const float x = POSITION_X(), y = POSITION_Y(), u = shell::meanUnit();
  auto loop = Sequence::create(
      Spawn::create(ScaleTo::create(0.8f, 1.2f * u), RotateBy::create(0.8f, 720)),
      Spawn::create(linearEaseOut(ScaleTo::create(0.8f, x, y)), RotateBy::create(0.8f, -720)),
      DelayTime::create(oneOfTwoWaits(3)));
  // The drop is relative, so the button must start 1024 above its place. It lands at 1.5 s and
  // loops from 2.8 s.
  return Sequence::create(
      DelayTime::create(1), MoveBy::create(0.5f, Vec2{0, -1024}),
      Spawn::create(hop(0.6f, 40 * y, 3), linearEaseOut(ScaleTo::create(0.6f, CustomScaleX, y))),
      DelayTime::create(0.7f), shell::endlessly(std::move(loop)));
}

std::unique_ptr<engine::Action> smallButtonTimeline(float dropDelay, float restSeconds) {
  const float y = POSITION_Y(), u = shell::meanUnit();
  auto loop = Sequence::create(Spawn::create(hop(0.6f, 20 * y, 1), ScaleTo::create(0.6f, 1.1f * u)),
                               Spawn::create(hop(0.6f, -30 * y, 1), ScaleTo::create(0.6f, u)),
                               RotateTo::create(0.5f, 720), DelayTime::create(restSeconds));
  return Sequence::create(
      DelayTime::create(dropDelay), MoveBy::create(0.5f, Vec2{0, -1024}),
      Spawn::create(hop(0.6f, 20 * y, 3), linearEaseOut(ScaleTo::create(0.6f, CustomScaleX, y))),
      DelayTime::create(0.7f), shell::endlessly(std::move(loop)));
}

std::unique_ptr<FiniteTimeAction> buttonPress() {
  const float y = POSITION_Y();
  // Takes 0.4 s and ends on the resting scale, whatever scale it started from. Being finite, it
  // can be followed by a call-back in a sequence.
  return Sequence::create(ScaleTo::create(0.2f, 0.9f * CustomScaleX, 0.9f * y),
                          ScaleTo::create(0.2f, CustomScaleX, y));
}

}  // namespace home
