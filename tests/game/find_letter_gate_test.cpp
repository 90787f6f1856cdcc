// The find-the-letter touch gate: closed for the first 2.5 s and for 1 s
// after every puzzle (home, the back key and the next control:
// activity_leaving_test.cpp and activity_next_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "tests/game/find_letter_fixture.h"

namespace {

using namespace find_letter_testing;

const std::string kOpen = "wait 2.6\n";
constexpr char kHome[] = "64 701";

TEST(FindLetterGate, NothingAnswersDuringTheFirstTwoAndAHalfSeconds) {
  const Puzzle puzzle = learnPuzzle(kOpen);
  const RunResult run = runFindLetter(std::string("wait 2.0\ntap ") + kHome + "\nkey back\n" +
                                      dropAt(puzzle.target[2]) + "wait 0.5\n" +
                                      dropAt(puzzle.target[2]) + "wait 0.1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(run.ofKind("transition").empty());
  const auto matches = logEvents(run, "intersect");
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_GT(timeOf(matches[0]), 2.5);
  const auto taps = effectsOf(run, "tap button.mp3");
  ASSERT_EQ(taps.size(), 1u);  // the grab after the gate opened
  EXPECT_GT(timeOf(taps[0]), 2.5);
}

TEST(FindLetterGate, ClosesForASecondAfterEachPuzzle) {
  const Puzzle first = learnPuzzle(kOpen);
  // The puzzle ends at 6.8 s; at 7.3 s the next one's letter 2 has landed.
  const std::string solved = kOpen + dropInOrder(first) + "wait 1.5\n";
  const Puzzle second = learnPuzzle(solved);
  const RunResult run =
      runFindLetter(solved + "key back\ntap " + kHome + "\n" + dropAt(second.target[2]) +
                    "wait 0.6\nkey back\nkey back\n" + "wait 1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(logEvents(run, "intersect").size(), 3u);  // none in the second puzzle
  for (const JsonValue* tap : effectsOf(run, "tap button.mp3")) EXPECT_LT(timeOf(tap), 7);

  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_GT(timeOf(transitions[0]), 7.8);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "flip_y");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 0.5);
  EXPECT_NEAR(timeOf(sceneShown(run, "Level_screen")), timeOf(transitions[0]) + 0.5, 1e-6);
}

}  // namespace
