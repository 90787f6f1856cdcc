/*
 * Checks how the move, scale, rotate, jump and fade actions change a node over time. The static
 * helpers for the turn, the hop height and the opacity are tested alone with tables of numbers.
 * The fixture tests then run whole actions at 60 frames a second and read the node at chosen
 * frames. Relative actions must add to what others do to the node, and actions with a target must
 * take their start when their turn comes, not when they are created.
 */
#include "engine/actions/transform_actions.h"

#include <gtest/gtest.h>

#include <functional>

#include "action_fixture.h"
#include "engine/actions/fade_actions.h"

namespace actions_test {
namespace {

// The start is reduced to less than a full turn, the target is not. A difference above 180 then
// loses 360 once, and one below -180 gains 360 once. From 10 to 350 it is 340 - 360 = -20. From 0
// to 720 it is 720 - 360 = 360, since the correction is made only once. Exactly 180 or -180 stays
// as it is.
TEST(RotateToTurn, TakesTheShortWayFromTheReducedStart) {
  struct Case {
    float from, to, turn;
  };
  const Case cases[] = {
      {0, 720, 360},    // only the start is reduced: one full clockwise turn
      {360, 720, 360},  // again from the whole-turn angle it ended at
      {-720, 720, 360}, {0, -5, -5},     {350, 10, 20}, {10, 350, -20}, {-90, 0, 90},
      {0, 180, 180},    {0, -180, -180}, {0, 540, 180}, {720, 5, 5},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(RotateTo::shortTurn(c.from, c.to), c.turn) << c.from << " -> " << c.to;
  }
}

// The first loop starts at 0 and the later ones at 360, which is reduced to 0. So half-way reads
// 180 each time and the end reads 360, not the 720 asked for.
TEST_F(ActionTest, RotateToSevenHundredTwentyMakesOneTurnEachTime) {
  for (int loop = 0; loop < 3; ++loop) {
    const float start = node->getRotation();
    node->runAction(RotateTo::create(0.5f, 720));
    frames(15);
    EXPECT_NEAR(node->getRotation(), 180, 1e-3) << "half-way, loop " << loop;
    frames(15);
    EXPECT_FLOAT_EQ(node->getRotation(), 360) << "loop " << loop << " from " << start;
  }
}

// With f as the fraction of the current hop, the height is 4 * height * f * (1 - f). At t 0.25 one
// hop gives 4 * 10 * 0.25 * 0.75 = 7.5. With two hops the same t is the middle of the first,
// giving 10. A negative height dips down, and no jumps give 0.
TEST(JumpHeight, FollowsAParabolaPerHop) {
  struct Case {
    float t, height;
    int jumps;
    float expected;
  };
  const Case cases[] = {
      {0.5f, 10, 1, 10},  {0.25f, 10, 1, 7.5f}, {1, 10, 1, 0},       {0, 10, 1, 0},
      {0.25f, 10, 2, 10}, {0.5f, 10, 2, 0},     {0.5f, -30, 1, -30}, {0.5f, 10, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(JumpBy::hopHeight(c.t, c.height, c.jumps), c.expected, 1e-5)
        << "t " << c.t << " jumps " << c.jumps;
  }
}

TEST_F(ActionTest, ActionsMoveTheNodeAlongTheirPaths) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Action>()> make;
    int frame;  // of 60 in one second
    // Where the node should be, with the start (10, 20) included. The jump to (10, 120) is at y 20
    // + 50 + 20 = 90 half-way: start, half the distance and the full hop.
    Vec2 position;
    float scaleX, scaleY, rotation;
  };
  // Each starts from position (10, 20), scale 1 and rotation 0.
  const Case cases[] = {
      {"move to, half-way",
       [] {
         return MoveTo::create(1, {110, 120});
       },
       30,
       {60, 70},
       1,
       1,
       0},
      {"move to, at the end",
       [] {
         return MoveTo::create(1, {110, 120});
       },
       60,
       {110, 120},
       1,
       1,
       0},
      {"move by",
       [] {
         return MoveBy::create(1, {-10, 40});
       },
       60,
       {0, 60},
       1,
       1,
       0},
      {"jump by, peak of one hop",
       [] {
         return JumpBy::create(1, {100, 0}, 10, 1);
       },
       30,
       {60, 30},
       1,
       1,
       0},
      {"jump by, landed",
       [] {
         return JumpBy::create(1, {100, 0}, 10, 3);
       },
       60,
       {110, 20},
       1,
       1,
       0},
      {"jump to, peak",
       [] {
         return JumpTo::create(1, {10, 120}, 20, 1);
       },
       30,
       {10, 90},
       1,
       1,
       0},
      {"scale to, per axis", [] { return ScaleTo::create(1, -1, 3); }, 30, {10, 20}, 0, 2, 0},
      {"scale by", [] { return ScaleBy::create(1, 4); }, 60, {10, 20}, 4, 4, 0},
      {"rotate by", [] { return RotateBy::create(1, -90); }, 30, {10, 20}, 1, 1, -45},
  };
  for (const Case& c : cases) {
    node->setPosition(10, 20);
    node->setScale(1);
    node->setRotation(0);
    node->runAction(c.make());
    frames(c.frame);
    EXPECT_NEAR(node->getPositionX(), c.position.x, 1e-3) << c.name;
    EXPECT_NEAR(node->getPositionY(), c.position.y, 1e-3) << c.name;
    EXPECT_NEAR(node->getScaleX(), c.scaleX, 1e-4) << c.name;
    EXPECT_NEAR(node->getScaleY(), c.scaleY, 1e-4) << c.name;
    EXPECT_NEAR(node->getRotation(), c.rotation, 1e-3) << c.name;
    // Half-way cases still have an action running, which would move the next case's node.
    node->stopAllActions();
  }
}

// Both actions write the position of one node in the same frame, so each may only add its own
// change. Half-way y is 25 from the jump's distance plus 10 from its hop. If the jump wrote start
// plus offset, x would fall back to 0.
TEST_F(ActionTest, MovesByAddUpWhenRunTogether) {
  node->runAction(Spawn::create(MoveBy::create(1, {100, 0}), JumpBy::create(1, {0, 50}, 10, 1)));
  frames(30);
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 35, 1e-3);
  frames(30);
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
}

TEST_F(ActionTest, ToActionsStartFromTheStateWhenTheSequenceReachesThem) {
  node->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, 2),
                                   MoveTo::create(0.5f, {100, 0})));
  frames(15);
  // Changed during the delay, after the sequence was created and started. The scale must now run
  // from 3 and the move from -100.
  node->setScale(3);
  node->setPosition(-100, 0);
  // Half-way from 3 to 2 is 2.5. The move has not begun, so the position must be untouched.
  frames(30);  // 0.25 s into the scale
  EXPECT_NEAR(node->getScale(), 2.5f, 1e-3);
  EXPECT_NEAR(node->getPositionX(), -100, 1e-3);
  frames(30);  // 0.25 s into the move, which starts where the node is now
  EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
  EXPECT_FLOAT_EQ(node->getScale(), 2);
}

// The change is cut to a whole number before it is added to the start, so a fade does not arrive
// early: 255 * 0.999 = 254.7 gives 254 going up and 255 - 254 = 1 going down. Progress outside 0
// to 1, as back curves produce, goes past the target but is held within a byte: 200 * 1.2 = 240,
// while 306 becomes 255.
TEST(FadeOpacity, ReachesItsTargetOnlyAtTheEnd) {
  struct Case {
    uint8_t from, to;
    float t;
    uint8_t expected;
  };
  const Case cases[] = {
      {0, 255, 0.999f, 254}, {0, 255, 1, 255},    {255, 0, 0.999f, 1},
      {255, 0, 1, 0},        {0, 254, 0.5f, 127}, {100, 100, 0.5f, 100},
      {0, 200, 1.2f, 240},   {0, 255, 1.2f, 255}, {200, 0, -0.5f, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FadeTo::opacityAt(c.from, c.to, c.t), c.expected)
        << int(c.from) << " -> " << int(c.to) << " at " << c.t;
  }
}

TEST_F(ActionTest, FadesAndVisibilityChange) {
  node->setOpacity(0);
  node->runAction(Sequence::create(FadeIn::create(0.5f), Hide::create(), FadeOut::create(0.5f),
                                   Show::create()));
  // One frame before the end of the fade the opacity is about 246.
  frames(29);
  EXPECT_LT(node->getOpacity(), 255);
  frames(1);
  EXPECT_EQ(node->getOpacity(), 255);
  // Hide has no length, so it runs in the same frame that completes the fade in. The same holds
  // for Show after the fade out.
  EXPECT_FALSE(node->isVisible());
  frames(30);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_TRUE(node->isVisible());
}

}  // namespace
}  // namespace actions_test
