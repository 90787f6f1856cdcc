// What the find-the-letter activity leaves behind and says: one progress
// record and one step of which_level for the first puzzle only, and each
// letter's name from either picture set.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <ostream>
#include <string>

#include "engine/core/director.h"
#include "platform/headless/virtual_clock.h"
#include "shell/globals.h"
#include "shell/random_order.h"
#include "tests/game/find_letter_fixture.h"
#include "tests/support/in_process_run.h"
#include "tests/support/test_runtime.h"

namespace {

using namespace find_letter_testing;

const std::string kOpen = "wait 2.6\n";
constexpr std::time_t kDefaultStart = 1767225600;  // the runner's default start time

TEST(FindLetterProgress, OnlyTheFirstPuzzleWritesARecordAndRaisesTheLevel) {
  const Puzzle first = learnPuzzle(kOpen);
  // The first puzzle ends at 6.8 s and the gate opens again at 7.8 s.
  const std::string firstSolved = kOpen + dropInOrder(first) + "wait 2.1\n";
  const Puzzle second = learnPuzzle(firstSolved);
  const std::string script = firstSolved + dropInOrder(second) + "wait 1.5\ndump\n";

  which_level = 0;
  const RunResult run = testing_support::runInProcess(script, {"Phase_3_findLetter", 1, 3, {}});
  ASSERT_EQ(run.exitStatus, 0);
  EXPECT_EQ(which_level, 4);

  const auto matches = logEvents(run, "intersect");
  ASSERT_EQ(matches.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ((*matches[i])["text"].asString(), "intersect " + std::to_string(i % 3 + 1));
  }
  const auto sets = storeSets(run);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ((*sets[0])["key"].asString(), "levels13");
  EXPECT_EQ(run.ofKind("store").size(), 2u);  // the set and its flush
  // Three puzzles, each with its own permutation.
  EXPECT_EQ(logEvents(run, "value[").size(), 3u * 52);

  const JsonValue* next = nodeWithImage(*run.lastDump(), "common_next.png");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ((*next)["opacity"].asNumber(), 255);
  EXPECT_EQ((*next)["actions"].asNumber(), 1);  // still pulsing
}

// A start time whose first puzzle shows `picture`, found with the game's
// own permutation (the first puzzle draws it at the start time).
std::time_t startTimeShowing(int picture) {
  testing_support::TestRuntime runtime;
  std::time_t found = 0;
  for (std::time_t start = kDefaultStart; start < kDefaultStart + 5000 && !found; ++start) {
    platform::headless::VirtualClock clock(start, 1);
    runtime.install([&clock](engine::runtime::Services& s) { s.clock = &clock; });
    int values[52];
    shell::Generate_Random_Number(values, 52, shell::PermutationLog::kSilent);
    for (int k = 0; k < 3; ++k) {
      if (values[k] + 1 == picture) found = start;
    }
    engine::runtime::shutdown();
  }
  return found;
}

struct NameCase {
  int picture;
  const char* sound;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << "picture " << c.picture; }

class FindLetterNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FindLetterNames, ASettledLetterSaysItsName) {
  const NameCase& c = GetParam();
  const std::time_t start = startTimeShowing(c.picture);
  ASSERT_NE(start, 0) << "no start time shows picture " << c.picture;
  RunOptions options;
  options.args = {"--start-time", std::to_string(start)};
  const Puzzle puzzle = learnPuzzle(kOpen, options);
  const RunResult run = runFindLetter(kOpen + solvePuzzle(puzzle), options);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  int letter = 0;
  for (int k = 1; k <= 3; ++k) {
    if (puzzle.picture[k] == c.picture) letter = k;
  }
  ASSERT_NE(letter, 0);
  // Letters match in the order 2, 3, 1; each speaks at its arrival.
  const int place = letter == 2 ? 0 : letter == 3 ? 1 : 2;
  const auto arrivals = effectsOf(run, "particle 1.mp3");
  ASSERT_EQ(arrivals.size(), 3u);
  const auto names = effectsOf(run, c.sound);
  ASSERT_FALSE(names.empty());
  bool spokenAtArrival = false;
  for (const JsonValue* name : names) {
    if (std::abs(timeOf(name) - timeOf(arrivals[size_t(place)])) < 1e-6) spokenAtArrival = true;
  }
  EXPECT_TRUE(spokenAtArrival) << c.sound << " at the arrival of picture " << c.picture;
  EXPECT_TRUE(run.ofKind("asset_missing").empty());
}

INSTANTIATE_TEST_SUITE_P(
    BothSets, FindLetterNames,
    ::testing::Values(NameCase{1, "p2_alphabate_1.mp3"}, NameCase{26, "p2_alphabate_26.mp3"},
                      NameCase{27, "p2_alphabate_1.mp3"}, NameCase{52, "p2_alphabate_26.mp3"}),
    [](const auto& info) { return "Picture" + std::to_string(info.param.picture); });

}  // namespace
