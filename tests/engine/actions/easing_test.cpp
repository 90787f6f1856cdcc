/*
 * Checks the easing curves twice: first as plain functions of progress, then as actions that move
 * a node. The function tests pin fixed values, the swing beyond 0 and 1, and progress below zero.
 * The action test takes some of its expected positions from the same functions, so it shows that
 * the eased actions apply the curves and relies on the earlier tests for the curves being right.
 */
#include "engine/actions/easing.h"

#include <gtest/gtest.h>

#include <functional>

#include "action_fixture.h"

namespace actions_test {
namespace {

namespace easing = engine::actions::easing;

TEST(Easing, CurvesAtTellingPoints) {
  struct Case {
    const char* name;
    std::function<float(float)> curve;
    float t, expected;
  };
  // Ease-out raises t to 1 / rate, so 0.25 at rate 2 gives 0.5; ease-in raises it to rate. Back-in
  // mirrors back-out: 1 - 1.0876975 = -0.0876975.
  const Case cases[] = {
      {"ease-out rate 1 is linear", [](float t) { return easing::easeOut(t, 1); }, 0.3f, 0.3f},
      {"ease-out rate 1 is linear late", [](float t) { return easing::easeOut(t, 1); }, 0.9f, 0.9f},
      {"ease-out rate 2 is a square root", [](float t) { return easing::easeOut(t, 2); }, 0.25f,
       0.5f},
      {"ease-in rate 2 is a square", [](float t) { return easing::easeIn(t, 2); }, 0.5f, 0.25f},
      {"back-out starts at 0", easing::backOut, 0, 0},
      {"back-out ends at 1", easing::backOut, 1, 1},
      {"back-out at 0.5", easing::backOut, 0.5f, 1.0876975f},
      {"back-in starts at 0", easing::backIn, 0, 0},
      {"back-in ends at 1", easing::backIn, 1, 1},
      {"back-in at 0.5", easing::backIn, 0.5f, -0.0876975f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve(c.t), c.expected, 1e-5) << c.name;
}

TEST(Easing, BackCurvesSwingPastTheirEnds) {
  EXPECT_GT(easing::backOut(0.7f), 1.05f);
  EXPECT_LT(easing::backIn(0.3f), -0.05f);
  // The swing peaks once and returns: back-out falls towards 1 at the end.
  EXPECT_GT(easing::backOut(0.8f), easing::backOut(0.95f));
}

// A plain power of a negative number with a fractional exponent is not a number and would end up
// in the node's position. The curves work on the size of t and put its sign back.
TEST(Easing, PowerCurvesStayNumbersBelowZero) {
  // An enclosing back-in curve hands inner curves negative progress.
  EXPECT_NEAR(easing::easeOut(-0.25f, 2), -0.5f, 1e-6);
  // A plain square would give +0.25 and turn the movement round.
  EXPECT_NEAR(easing::easeIn(-0.5f, 2), -0.25f, 1e-6);
}

// The same curves applied through eased actions, frame by frame.
TEST_F(ActionTest, EasedMovesFollowTheirCurves) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Action>()> make;
    int frame;  // of 60 in one second
    float x;    // of a move by 100
  };
  auto move = [] { return MoveBy::create(1, {100, 0}); };
  // Progress is frame / 60: frame 15 is 0.25, whose square root 0.5 puts the move at 50. Frames 42
  // and 18 are 0.7 and 0.3, where the back curves are outside their ends.
  const Case cases[] = {
      {"ease-out rate 1 is linear", [&] { return EaseOut::create(move(), 1); }, 30, 50},
      {"ease-out rate 2 leads", [&] { return EaseOut::create(move(), 2); }, 15, 50},
      {"back-out overshoots", [&] { return EaseBackOut::create(move()); }, 42,
       100 * easing::backOut(0.7f)},
      {"back-in undershoots", [&] { return EaseBackIn::create(move()); }, 18,
       100 * easing::backIn(0.3f)},
      {"back-out lands exactly", [&] { return EaseBackOut::create(move()); }, 60, 100},
  };
  for (const Case& c : cases) {
    node->setPosition(0, 0);
    node->runAction(c.make());
    frames(c.frame);
    EXPECT_NEAR(node->getPositionX(), c.x, 0.01f) << c.name;
    // Most cases stop before the move is over, and the rest of it would disturb the next case.
    node->stopAllActions();
  }
}

}  // namespace
}  // namespace actions_test
