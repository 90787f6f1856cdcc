// One letter through the four activities, from tracing to guess the object,
// each reached by the previous one's next control; guess the object's next
// control ends the chain on the level map. Runs are repeatable, so the
// find-the-letter puzzle and the guess-the-object boxes are learnt from
// dumps of the same script cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/globals.h"
#include "tests/game/find_letter_fixture.h"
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

// Paint from the capital to the small letter, then next once it is shown.
std::string traceTheLetter() { return "wait 1.2\ndrag 321 413 730 409 1\nwait 0.5\ntap 960 701\n"; }

// After the 5 s opening, three taps on the middle box, each once the box
// is still again; then next, which sits at the squeezed layer's edge.
std::string openThreeBoxes() {
  return "wait 5.1\ntap 511.2 295\nwait 1.1\ntap 511.2 295\nwait 1.1\ntap 511.2 295\n"
         "wait 0.5\ntap 961.9 701\n";
}

std::string findTheLetters(const find_letter_testing::Puzzle& puzzle) {
  return find_letter_testing::solvePuzzle(puzzle) + "wait 0.5\ntap 960 701\n";
}

const JsonValue* dumpOf(const RunResult& run, const std::string& scene) {
  const JsonValue* dump = run.lastDump();
  return dump && (*dump)["scene"].asString() == scene ? dump : nullptr;
}

TEST(ActivityChain, OneLetterFromTracingToGuessTheObjectLeavesFourRecords) {
  const std::string findOpen = traceTheLetter() + openThreeBoxes() + "wait 2.6\n";
  const RunResult atFind = runChain(findOpen + "dump\n");
  ASSERT_EQ(atFind.exitStatus, 0) << atFind.errorOutput;
  ASSERT_NE(dumpOf(atFind, "Phase_3_findLetter"), nullptr) << "the chain did not reach find";
  const find_letter_testing::Puzzle puzzle =
      find_letter_testing::puzzleAt(atFind, atFind.ofKind("dump").size() - 1);

  const std::string guessOpen = findOpen + findTheLetters(puzzle) + "wait 4.1\n";
  const RunResult atGuess = runChain(guessOpen + "dump\n");
  ASSERT_EQ(atGuess.exitStatus, 0) << atGuess.errorOutput;
  const JsonValue* guess = dumpOf(atGuess, "phase_4_guess_objects");
  ASSERT_NE(guess, nullptr) << "the chain did not reach guess the object";
  // Box 1, the first box built, holds the right picture.
  const JsonValue* rightBox = testing_support::findNode(*guess, "image", "p7_box_1.png");
  ASSERT_NE(rightBox, nullptr);
  const std::string rightTap = "tap " + std::to_string((*rightBox)["pos"][0].asNumber()) + " " +
                               std::to_string((*rightBox)["pos"][1].asNumber()) + "\n";

  // The whole chain in this process, so that which_level can be read after.
  const RunResult run =
      testing_support::runInProcess(guessOpen + rightTap + "wait 1.5\ntap 962 701\nwait 1.2\n",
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
