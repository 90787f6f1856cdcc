// Durations and frame timing of sequences, spawns and repeats.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "action_fixture.h"

namespace actions_test {
namespace {

std::unique_ptr<DelayTime> wait(float seconds) { return DelayTime::create(seconds); }

// Checks the computed duration and the frames really used. A sequence adds its parts, a spawn
// takes the longest and a repeat multiplies. Small rounding errors from adding up frames and inner
// durations must not cost an extra frame.
TEST_F(ActionTest, InnerDurationsAddUpToTheFrameOfCompletion) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<FiniteTimeAction>()> make;
    float duration;
    // A duration of 0 still takes one frame, since the action is finished by a step and not when
    // it is added.
    int frames;  // at 60 per second
  };
  int calls = 0;
  auto call = [&calls] { return CallFunc::create([&calls] { ++calls; }); };
  // The deepest case works out as 0.2 + 0.3 = 0.5 s against 7 * 0.1 = 0.7 s. The spawn takes the
  // longer 0.7, two rounds make 1.4 s, and 1.4 * 60 = 84 frames.
  const Case cases[] = {
      {"sequence", [&] { return Sequence::create(wait(0.5f), wait(0.25f)); }, 0.75f, 45},
      {"spawn lasts as long as its longest", [&] { return Spawn::create(wait(0.5f), wait(1)); }, 1,
       60},
      {"repeat of a sequence",
       [&] { return Repeat::create(Sequence::create(wait(0.25f), call()), 3); }, 0.75f, 45},
      {"sequence of repeats",
       [&] { return Sequence::create(Repeat::create(wait(0.1f), 5), wait(0.5f)); }, 1, 60},
      {"sequence in a spawn in a repeat",
       [&] {
         return Repeat::create(
             Spawn::create(Sequence::create(wait(0.2f), wait(0.3f)), Repeat::create(wait(0.1f), 7)),
             2);
       },
       1.4f, 84},
      {"zero-length sequence", [&] { return Sequence::create(call(), wait(0), call()); }, 0, 1},
      {"zero-length repeat", [&] { return Repeat::create(call(), 3); }, 0, 1},
      {"eased sequence",
       [&] { return EaseBackOut::create(Sequence::create(wait(0.25f), wait(0.25f))); }, 0.5f, 30},
  };
  for (const Case& c : cases) {
    auto action = c.make();
    ASSERT_NE(action, nullptr) << c.name;
    EXPECT_FLOAT_EQ(action->duration(), c.duration) << c.name;
    // The duration has to be read before this line, as the node takes the action over and leaves
    // the pointer empty.
    node->runAction(std::move(action));
    // Running until idle also leaves the node without actions for the next case.
    EXPECT_EQ(framesUntilIdle(), c.frames) << c.name;
  }
}

// When a step is longer than what is left of an inner action, the rest of it must go to the next
// one. Otherwise long frames would make sequences and repeats fall behind.
TEST_F(ActionTest, TimeLeftAtABoundaryCarriesIntoTheNextAction) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Action>()> make;
    float dt;
    std::vector<float> xs;  // after each step
  };
  // In the first case the speed is 200 per second. Step two brings the time to 0.6 s: the first
  // move ends at 100 and the 0.1 s left over adds 20, giving 120. Step four reaches 1.2 s, past
  // the end, and stays at 200. In the last case, 0.45 s covers the 0.25 and 0.1 s moves whole,
  // then a tenth of the third: 210.
  const Case cases[] = {
      {"sequence",
       [] {
         return Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {100, 0}));
       },
       0.3f,
       {60, 120, 180, 200}},
      {"repeat",
       [] {
         return Repeat::create(MoveBy::create(0.5f, {100, 0}), 3);
       },
       0.4f,
       {80, 160, 240, 300}},
      {"repeat for ever",
       [] {
         return RepeatForever::create(MoveBy::create(0.5f, {100, 0}));
       },
       0.75f,
       {150, 300, 450}},
      {"sequence across a whole inner action in one step",
       [] {
         return Sequence::create(MoveBy::create(0.25f, {100, 0}), MoveBy::create(0.1f, {100, 0}),
                                 MoveBy::create(1, {100, 0}));
       },
       0.45f,
       {210, 255}},
  };
  for (const Case& c : cases) {
    // The moves are relative, so the expected positions hold only from 0.
    node->setPosition(0, 0);
    node->runAction(c.make());
    for (size_t i = 0; i < c.xs.size(); ++i) {
      frames(1, c.dt);
      EXPECT_NEAR(node->getPositionX(), c.xs[i], 1e-3) << c.name << ", step " << i;
    }
    // The repeat for ever and the unfinished sequence would otherwise go on moving the node in the
    // next case.
    node->stopAllActions();
  }
}

TEST_F(ActionTest, InstantActionsFireOnceHoweverLongTheFrame) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Action>(std::function<void()>)> make;
    float dt;
    int calls;
  };
  // A step of 1 s over rounds of 0.25 s begins rounds at 0, 0.25, 0.5, 0.75 and 1, which makes 5
  // calls. With 0.9 s the last of these is not reached, leaving 4. A round without length uses up
  // no time, so it is held to one per frame, as the step would otherwise never end.
  const Case cases[] = {
      {"sequence over a long frame",
       [](auto f) {
         return Sequence::create(CallFunc::create(f), wait(0.1f), CallFunc::create(f));
       },
       10, 2},
      {"repeat over a long frame",
       [](auto f) { return Repeat::create(Sequence::create(CallFunc::create(f), wait(0.1f)), 5); },
       10, 5},
      {"a round beginning at the end of the frame starts",
       [](auto f) {
         return RepeatForever::create(Sequence::create(CallFunc::create(f), wait(0.25f)));
       },
       1, 5},
      {"rounds within the frame",
       [](auto f) {
         return RepeatForever::create(Sequence::create(CallFunc::create(f), wait(0.25f)));
       },
       0.9f, 4},
      {"a zero-length round once per frame",
       [](auto f) { return RepeatForever::create(CallFunc::create(f)); }, 1, 1},
      {"spawn", [](auto f) { return Spawn::create(CallFunc::create(f), wait(1)); }, 10, 1},
  };
  for (const Case& c : cases) {
    int calls = 0;
    node->runAction(c.make([&calls] { ++calls; }));
    frames(1, c.dt);
    EXPECT_EQ(calls, c.calls) << c.name;
    // Also drops the call-back before the counter it refers to goes out of scope.
    node->stopAllActions();
  }
}

TEST_F(ActionTest, EachRoundRestartsTheInnerActions) {
  std::vector<std::string> log;
  node->runAction(Repeat::create(Sequence::create(RecordingAction::create(log, "a", 0.1f),
                                                  RecordingAction::create(log, "b", 0.1f)),
                                 2));
  // The two rounds take 0.4 s, 24 frames. The rest of the second shows that no third round
  // follows.
  frames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"start a", "stop a", "start b", "stop b", "start a",
                                           "stop a", "start b", "stop b"}));
}

// Three rounds of 0.1 s fill 18 frames and scale 1 to 2, 4 and 8. If the scale read in the first
// round were kept, each round would end at 2 again.
TEST_F(ActionTest, EachRoundReadsTheNodeAgain) {
  node->runAction(Repeat::create(ScaleBy::create(0.1f, 2), 3));
  frames(18);
  EXPECT_FLOAT_EQ(node->getScale(), 8);
}

TEST_F(ActionTest, TheLargestRepeatCountRunsPracticallyForEver) {
  int rounds = 0;
  auto repeat = Repeat::create(
      Sequence::create(CallFunc::create([&rounds] { ++rounds; }), wait(0.5f)), UINT_MAX);
  ASSERT_NE(repeat, nullptr);
  // Floats near two thousand million lie 128 or more apart, so the total can only be compared
  // loosely.
  EXPECT_NEAR(repeat->duration(), 0.5 * UINT_MAX, 1e3);
  node->runAction(std::move(repeat));
  frames(600);            // ten seconds
  // Twenty rounds have ended after ten seconds, and the one that begins exactly then has already
  // made its call.
  EXPECT_EQ(rounds, 21);  // rounds begin at 0, 0.5, ..., 10
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

}  // namespace
}  // namespace actions_test
