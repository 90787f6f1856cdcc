// One letter through the four activities, from tracing to guess the object,
// each reached by the previous one's next control; guess the object's next
// control ends the chain on the level map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/globals.h"
#include "tests/game/activity_chain.h"
#include "tests/support/headless_run.h"
#include "tests/support/in_process_run.h"
#include "tests/support/trace_queries.h"

namespace {

using testing_support::JsonValue;
using testing_support::RunOptions;
using testing_support::RunResult;

constexpr int kLetter = 3;

RunResult runChain(const std::string& script) {
  RunOptions options;
  options.args = {"--screen", "phase_1_tracing", "--letter", std::to_string(kLetter), "--level",
                  "1"};
  return testing_support::runGame(script, options);
}

TEST(ActivityChain, OneLetterFromTracingToGuessTheObjectLeavesFourRecords) {
  const std::vector<activity_chain::Stage> stages = activity_chain::learnStages("", runChain);
  ASSERT_EQ(stages.size(), 4u);

  // The whole chain in this process, so that which_level can be read after.
  const RunResult run =
      testing_support::runInProcess(activity_chain::playThrough(stages) + "wait 1.2\n",
                                    AppDelegate::StartScreen{"phase_1_tracing", kLetter, 1, {}});
  ASSERT_EQ(run.exitStatus, 0);

  std::vector<std::string> scenes;
  for (const JsonValue* e : run.ofKind("scene")) scenes.push_back((*e)["name"].asString());
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"phase_1_tracing", "phase_2_words", "Phase_3_findLetter",
                                      "phase_4_guess_objects", "Level_screen"}));
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 4u);
  for (const JsonValue* t : transitions) {
    EXPECT_EQ((*t)["kind"].asString(), "flip_y");
    EXPECT_EQ((*t)["duration"].asNumber(), 1);
  }

  const auto sets = testing_support::storeSets(run);
  ASSERT_EQ(sets.size(), 4u);
  for (int level = 1; level <= 4; ++level) {
    const JsonValue& set = *sets[size_t(level - 1)];
    EXPECT_EQ(set["key"].asString(), "levels" + std::to_string(kLetter) + std::to_string(level));
    EXPECT_EQ(set["value"].asNumber(), level);
  }
  EXPECT_EQ(which_level, 4);
  EXPECT_TRUE(run.ofKind("asset_missing").empty());
}

}  // namespace
