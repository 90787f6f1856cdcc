// What the factories refuse, and what clone() and reverse() give back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "action_fixture.h"

namespace actions_test {
namespace {

// Comparisons with not-a-number are false, so a simple check for values below zero lets it
// through. The factories have to refuse it expressly.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A refusal is a null pointer, and it spreads outwards: a container that is handed a refused part
// is refused as well, so the caller needs to check only the outermost result.
TEST(ActionFactories, RefuseWhatCannotRun) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Action>()> make;
  };
  // The repeat past any duration has a valid part and a valid count, but 1e30 * 4e9 = 4e39 is
  // beyond the largest float, about 3.4e38, so the total would be infinite.
  const Case cases[] = {
      {"negative delay", [] { return DelayTime::create(-1); }},
      {"endless delay", [] { return DelayTime::create(kInf); }},
      {"move to nowhere",
       [] {
         return MoveTo::create(1, {kNaN, 0});
       }},
      {"scale by infinity", [] { return ScaleBy::create(1, kInf); }},
      {"rotate by not a number", [] { return RotateBy::create(1, kNaN); }},
      {"negative jump count",
       [] {
         return JumpBy::create(1, {0, 0}, 10, -1);
       }},
      {"negative fade", [] { return FadeIn::create(-0.1f); }},
      {"empty call-back", [] { return CallFunc::create(nullptr); }},
      {"empty sequence", [] { return Sequence::create(ActionList{}); }},
      {"sequence with a refused action",
       [] { return Sequence::create(DelayTime::create(1), DelayTime::create(-1)); }},
      {"spawn with a refused action",
       [] {
         return Spawn::create(MoveTo::create(-1, {0, 0}));
       }},
      {"repeat of nothing", [] { return Repeat::create(nullptr, 3); }},
      {"repeat no times", [] { return Repeat::create(DelayTime::create(1), 0); }},
      {"repeat past any duration",
       [] { return Repeat::create(DelayTime::create(1e30f), 4000000000u); }},
      {"repeat for ever of nothing", [] { return RepeatForever::create(nullptr); }},
      {"ease-out with rate 0", [] { return EaseOut::create(DelayTime::create(1), 0); }},
      {"ease-in with a negative rate", [] { return EaseIn::create(DelayTime::create(1), -2); }},
      {"back-out of nothing", [] { return EaseBackOut::create(nullptr); }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.make(), nullptr) << c.name;
}

// These actions know their target but not where the node will be when they start, so there is
// nothing to go back to, and reverse() answers with null.
TEST(ActionFactories, ToActionsHaveNoReverse) {
  EXPECT_EQ(MoveTo::create(1, {0, 0})->reverse(), nullptr);
  EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
  EXPECT_EQ(RotateTo::create(1, 90)->reverse(), nullptr);
  EXPECT_EQ(JumpTo::create(1, {0, 0}, 5, 1)->reverse(), nullptr);
  EXPECT_EQ(FadeTo::create(1, 9)->reverse(), nullptr);
  // A sequence is only reversible when every part is.
  EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0}))->reverse(),
            nullptr);
}

// A copy of the node's values at one moment, which later steps do not change. It holds what the
// actions in these tests can alter.
struct NodeState {
  Vec2 position;
  float scaleX, scaleY, rotation;
  uint8_t opacity;
  bool visible;
};

NodeState stateOf(const engine::Node& node) {
  // The values are matched to the fields by position, so this order has to follow the one in
  // NodeState.
  return {node.getPosition(), node.getScaleX(),  node.getScaleY(),
          node.getRotation(), node.getOpacity(), node.isVisible()};
}

// Moved, scaled and turned values pick up rounding errors on the way there and back and get a
// tolerance. Opacity and visibility have to match exactly.
void expectState(const NodeState& actual, const NodeState& expected, const char* what) {
  EXPECT_NEAR(actual.position.x, expected.position.x, 1e-3) << what;
  EXPECT_NEAR(actual.position.y, expected.position.y, 1e-3) << what;
  EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-4) << what;
  EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-4) << what;
  EXPECT_NEAR(actual.rotation, expected.rotation, 1e-3) << what;
  EXPECT_EQ(actual.opacity, expected.opacity) << what;
  EXPECT_EQ(actual.visible, expected.visible) << what;
}

// Running an action and then its reverse leaves the node as it was; running
// its clone does the same as running the original.
TEST_F(ActionTest, ReversesUndoAndClonesRepeat) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<FiniteTimeAction>()> make;
  };
  // The spawn has parts of 0.5 and 0.2 s, and its reverse must still last 0.5 s. The eased repeat
  // moves by 2 * 40 = 80 and scales by 3 * 3 = 9 before it is undone. The last case comes back to
  // visible and opacity 255, the start set in the loop.
  const Case cases[] = {
      {"by-actions in a sequence",
       [] {
         return Sequence::create(MoveBy::create(0.2f, {30, -10}), ScaleBy::create(0.2f, 2, 0.5f),
                                 RotateBy::create(0.2f, 45), JumpBy::create(0.3f, {5, 5}, 8, 2));
       }},
      {"a spawn of different lengths",
       [] {
         return Spawn::create(MoveBy::create(0.5f, {100, 0}), RotateBy::create(0.2f, 90));
       }},
      {"eased and repeated",
       [] {
         return Repeat::create(Sequence::create(EaseBackOut::create(MoveBy::create(0.2f, {0, 40})),
                                                EaseOut::create(ScaleBy::create(0.2f, 3), 2)),
                               2);
       }},
      {"hide and fade out",
       [] {
         return Sequence::create(Hide::create(), FadeOut::create(0.2f), DelayTime::create(0.1f));
       }},
  };
  for (const Case& c : cases) {
    // The start is set afresh for each case, so that an error left by one does not carry over to
    // the next.
    node->setPosition(10, 10);
    node->setScale(1);
    node->setRotation(0);
    node->setOpacity(255);
    node->setVisible(true);
    const NodeState before = stateOf(*node);
    auto action = c.make();
    ASSERT_NE(action, nullptr) << c.name;
    // Both copies are made before the original runs, since the node then takes it over. The cast
    // gives access to duration().
    auto clone = actionAs<FiniteTimeAction>(action->clone());
    auto reverse = actionAs<FiniteTimeAction>(action->reverse());
    ASSERT_NE(clone, nullptr) << c.name;
    ASSERT_NE(reverse, nullptr) << c.name;
    EXPECT_FLOAT_EQ(reverse->duration(), action->duration()) << c.name;

    node->runAction(std::move(action));
    framesUntilIdle();
    // Taken between the original and its reverse, the only moment at which the node shows the
    // original's result.
    const NodeState after = stateOf(*node);
    node->runAction(std::move(reverse));
    framesUntilIdle();
    expectState(stateOf(*node), before, c.name);

    // This must come after the reverse, which has brought the node back to the start. The
    // by-actions add to what they find, so from elsewhere the clone would end elsewhere.
    node->runAction(std::move(clone));
    framesUntilIdle();
    const NodeState again = stateOf(*node);
    // The clone started from `before` too, so it ends where the original did.
    expectState(again, after, c.name);
  }
}

TEST_F(ActionTest, ACloneOfARunningActionStartsAfresh) {
  auto original = Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100}));
  // The node owns the action from here on. The returned pointer is good only while the action is
  // on the node, so the clone is made before everything is stopped.
  Action* running = node->runAction(std::move(original));
  // 45 frames are 0.75 s, half-way through the second move.
  frames(45);
  auto copy = running->clone();
  node->stopAllActions();
  node->setPosition(0, 0);
  node->runAction(std::move(copy));
  frames(30);
  // 30 frames complete just the first move, giving (100, 0). A clone that had kept the 0.75 s
  // would have moved along y instead.
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
}

}  // namespace
}  // namespace actions_test
