// How every activity is left for the level map: by its home control (a
// 1 s vertical flip with input off until it ends, one click, one answer
// however often it is tapped) and by the back key (a 0.5 s flip that only
// the transition switches input for; other keys do nothing). One table over
// the four activities, each opened once its touch gate is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace {

using testing_support::effectsOf;
using testing_support::JsonValue;
using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::sceneShown;
using testing_support::timeOf;

struct Activity {
  const char* name;
  const char* screen;
  int letter, level;
  double gateOpen;    // seconds after which its controls answer
  const char* home;   // "X Y" of the home control
  const char* click;  // what the home control plays
};

const Activity kActivities[] = {
    {"Tracing", "phase_1_tracing", 1, 1, 1.8, "64 701", "Other button.mp3"},
    {"PictureWords", "phase_2_words", 1, 2, 5.5, "62 701", "Other button.mp3"},
    {"FindLetter", "Phase_3_findLetter", 1, 3, 2.6, "64 701", "tap button.mp3"},
    {"GuessObject", "phase_4_guess_objects", 5, 4, 4.1, "62 701", "tap button.mp3"},
};

RunResult runActivity(const Activity& a, const std::string& afterGate) {
  RunOptions options;
  options.args = {"--screen", a.screen,
                  "--letter", std::to_string(a.letter),
                  "--level",  std::to_string(a.level)};
  return runGame("wait " + std::to_string(a.gateOpen) + "\n" + afterGate, options);
}

class ActivityLeaving : public ::testing::TestWithParam<Activity> {};

TEST_P(ActivityLeaving, HomeLeavesForTheLevelMapWithInputOffUntilTheFlipEnds) {
  const Activity& a = GetParam();
  const std::string tap = std::string("tap ") + a.home + "\n";
  const RunResult run = runActivity(a, tap + "dump\nwait 0.3\n" + tap + "key back\nwait 1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "flip_y");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 1);
  const auto clicks = effectsOf(run, a.click);
  ASSERT_EQ(clicks.size(), 1u) << "one answer, however often it is tapped";
  EXPECT_NEAR(timeOf(clicks[0]), a.gateOpen, 0.02);
  // Off with the tap, off again as the flip starts, on when it ends.
  const auto inputs = run.ofKind("input");
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_FALSE((*inputs[0])["enabled"].asBool());
  EXPECT_FALSE((*inputs[1])["enabled"].asBool());
  EXPECT_TRUE((*inputs[2])["enabled"].asBool());
  EXPECT_NEAR(timeOf(inputs[2]), timeOf(transitions[0]) + 1, 1e-4);
  EXPECT_NEAR(timeOf(sceneShown(run, "Level_screen")), timeOf(transitions[0]) + 1, 1e-4);
  // The home control pulses under the finger.
  const JsonValue* home = nullptr;
  for (const JsonValue& node : (*run.ofKind("dump")[0])["nodes"].items()) {
    if (node["image"].asString() == "common_menu.png") home = &node;
  }
  ASSERT_NE(home, nullptr);
  EXPECT_EQ((*home)["actions"].asNumber(), 1);
}

TEST_P(ActivityLeaving, TheBackKeyLeavesWithAHalfSecondFlipAndOtherKeysDoNothing) {
  const Activity& a = GetParam();
  const RunResult run = runActivity(a, "key 7\nwait 0.1\nkey back\nwait 1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "flip_y");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 0.5);
  EXPECT_NEAR(timeOf(transitions[0]), a.gateOpen + 0.1, 0.02);
  // Only the transition switches input, off and on again.
  const auto inputs = run.ofKind("input");
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_NEAR(timeOf(inputs[0]), timeOf(transitions[0]), 1e-4);
  EXPECT_NEAR(timeOf(sceneShown(run, "Level_screen")), timeOf(transitions[0]) + 0.5, 1e-4);
  EXPECT_TRUE(effectsOf(run, a.click).empty());
}

INSTANTIATE_TEST_SUITE_P(EveryActivity, ActivityLeaving, ::testing::ValuesIn(kActivities),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
