// Stop hooks, discarding, running counts and call-backs that change the
// scene graph while the actions are being stepped.
#include <gtest/gtest.h>

#include <functional>

#include "action_fixture.h"

namespace actions_test {
namespace {

using Log = std::vector<std::string>;

// Each case builds an action that writes its start and stop into a log, steps it for a set number
// of frames, ends it in one of three ways and compares the log. A part that reaches its own
// duration gets its stop hook even when the action around it runs on. A part that is thrown away
// half-way does not.
TEST_F(ActionTest, StopHooksRunOnCompletionButNotOnDiscard) {
  // kRunOn matches neither check in the loop, so such a case is just stepped on.
  enum class Then { kRunOn, kStopAll, kRemoveNode };
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Action>(Log&)> make;
    int frames;
    Then then;
    Log expected;
  };
  auto rec = [](Log& log, const char* name, float seconds) {
    return RecordingAction::create(log, name, seconds);
  };
  // At 60 frames a second, 0.5 s is 30 frames. The repeat for ever is stepped 45 + 5 = 50 frames:
  // round one ends at 30 and round two would end at 60, so the log closes with a second start. In
  // the discarded spawn, 40 frames lie between the end of "a" at 30 and that of "b" at 60, so only
  // "a" has a stop.
  const Case cases[] = {
      {"alone", [&](Log& l) { return rec(l, "a", 0.5f); }, 60, Then::kRunOn, {"start a", "stop a"}},
      {"cut at its duration inside a spawn",
       [&](Log& l) { return Spawn::create(rec(l, "a", 0.1f), DelayTime::create(1)); },
       12,
       Then::kRunOn,
       {"start a", "stop a"}},
      {"inside a sequence",
       [&](Log& l) { return Sequence::create(DelayTime::create(0.25f), rec(l, "a", 0.1f)); },
       30,
       Then::kRunOn,
       {"start a", "stop a"}},
      {"inside an easing",
       [&](Log& l) { return EaseOut::create(rec(l, "a", 0.5f), 2); },
       30,
       Then::kRunOn,
       {"start a", "stop a"}},
      {"inside a repeat for ever",
       [&](Log& l) { return RepeatForever::create(rec(l, "a", 0.5f)); },
       45,
       Then::kRunOn,
       {"start a", "stop a", "start a"}},
      {"discarded by stop all",
       [&](Log& l) { return Sequence::create(rec(l, "a", 0.5f), rec(l, "b", 0.5f)); },
       10,
       Then::kStopAll,
       {"start a"}},
      {"discarded in a spawn",
       [&](Log& l) { return Spawn::create(rec(l, "a", 0.5f), rec(l, "b", 1)); },
       40,
       Then::kStopAll,
       {"start a", "start b", "stop a"}},
      {"discarded with its node",
       [&](Log& l) { return Repeat::create(rec(l, "a", 0.5f), 4); },
       10,
       Then::kRemoveNode,
       {"start a"}},
  };
  for (const Case& c : cases) {
    // Cases must not share a node: the repeat for ever is still running when its case ends, and
    // another case takes its node out of the scene.
    freshScene();
    Log log;
    node->runAction(c.make(log));
    frames(c.frames);
    if (c.then == Then::kStopAll) node->stopAllActions();
    // The node is discarded here together with its action, so nothing below may use it.
    if (c.then == Then::kRemoveNode) node->removeFromParent();
    // Extra frames give a late or doubled hook the chance to show up in the log.
    frames(5);
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

// The call-back asks the node how many actions it has while it is itself the last step of one. The
// answer must be 1, so the action may be dropped only after the call-back has returned.
TEST_F(ActionTest, ASequenceCountsAsRunningWhileItsLastCallBackRuns) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Action>(std::function<void()>)> make;
  };
  const Case cases[] = {
      {"after a delay",
       [](auto f) { return Sequence::create(DelayTime::create(0.1f), CallFunc::create(f)); }},
      {"instant sequence",
       [](auto f) { return Sequence::create(Show::create(), CallFunc::create(f)); }},
      {"last round of a repeat",
       [](auto f) {
         return Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create(f)), 2);
       }},
      {"in a spawn", [](auto f) { return Spawn::create(CallFunc::create(f)); }},
  };
  for (const Case& c : cases) {
    // One entry per call: the repeat adds two, the other cases one. Stepping until idle finishes
    // the action before this vector, which the call-back refers to, goes out of scope.
    std::vector<int> seen;
    node->runAction(c.make([&] { seen.push_back(node->getNumberOfRunningActions()); }));
    EXPECT_GT(framesUntilIdle(), 0) << c.name;
    // With no calls the loop below would check nothing and pass.
    ASSERT_FALSE(seen.empty()) << c.name;
    for (int count : seen) EXPECT_EQ(count, 1) << c.name;
  }
}

// The call-back discards the very sequence that is being stepped, along with a second action on
// the same node. Both are added before the first frame, because the node is gone once the
// call-back has run.
TEST_F(ActionTest, ANodeCanRemoveItselfFromItsOwnCallBack) {
  int later = 0;
  std::vector<std::string> log;
  node->runAction(Sequence::create(CallFunc::create([this] { node->removeFromParent(); }),
                                   CallFunc::create([&later] { ++later; })));
  node->runAction(RecordingAction::create(log, "other", 1));
  frames(3);
  // The rest of the sequence is discarded with the node, without stop hooks.
  EXPECT_EQ(later, 0);
  // The other action has started by the time the node goes, yet it gets no stop entry.
  EXPECT_EQ(log, (std::vector<std::string>{"start other"}));
}

// Here the call-back sits three containers deep in the child's action and removes the child's
// parent, so the containers still being stepped lose their node in the middle of a step.
TEST_F(ActionTest, ANodeCanRemoveItsParentFromACallBackInsideNestedActions) {
  engine::Node* child = node->addChild(engine::Node::create());
  int after = 0;
  child->runAction(RepeatForever::create(
      Spawn::create(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([this] { node->removeFromParent(); }),
                                     CallFunc::create([&after] { ++after; })),
                    MoveBy::create(1, {10, 0}))));
  // Gives the parent an action too, so two nodes lose their actions in the same frame.
  node->runAction(MoveBy::create(1, {10, 0}));
  // The removal comes at 0.1 s, frame 6. The other 24 frames would step whatever had been left
  // behind.
  frames(30);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine::Director::instance().getRunningScene()->getChildrenCount(), 0u);
}

// Stopping everything from inside the sequence also stops that sequence, so its own last move, by
// -1000, must never begin, while the move added in the call-back must survive.
TEST_F(ActionTest, ACallBackCanReplaceTheNodesActions) {
  node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                     node->stopAllActions();
                                     node->runAction(MoveBy::create(0.5f, {100, 0}));
                                   }),
                                   MoveBy::create(1, {-1000, 0})));
  frames(30);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);
  // Frame 30 runs the call-back. A position other than 0 would mean that the old move or the new
  // one had already been stepped in that frame.
  EXPECT_EQ(node->getPositionX(), 0);
  frames(29);  // the new move first steps on the frame after it was added
  EXPECT_NEAR(node->getPositionX(), 100 * 29.0f / 30, 1e-2);
  frames(1);
  EXPECT_EQ(node->getPositionX(), 100);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// The delay stands before the sequence that stops it, and the move comes after both. Dropping the
// delay during the step must not make the move miss a step or take one twice.
TEST_F(ActionTest, DiscardingAnotherActionFromACallBackKeepsTheRestOnTime) {
  node->runAction(DelayTime::create(2))->setTag(7);
  node->runAction(Sequence::create(DelayTime::create(0.5f),
                                   CallFunc::create([this] { node->stopActionByTag(7); })));
  node->runAction(MoveBy::create(1, {60, 0}));
  frames(30);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);  // only the move is left
  // The move covers 60 in 60 frames, 1 per frame, so a single lost or doubled step would give 29
  // or 31.
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
  frames(30);
  EXPECT_EQ(node->getPositionX(), 60);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
  auto outside = engine::Node::create();
  outside->runAction(MoveBy::create(0.5f, {50, 0}));
  frames(30);
  EXPECT_EQ(outside->getPositionX(), 0);
  // Ownership passes to the parent here and outside is empty afterwards, so the node is reached
  // through the returned pointer.
  engine::Node* entered = node->addChild(std::move(outside));
  frames(30);
  EXPECT_EQ(entered->getPositionX(), 50);
}

}  // namespace
}  // namespace actions_test
