// The find-the-letter screen as a child plays it: letters dragged onto
// their targets, dropped short, held over the wrong target, touched while
// they move. Scripts through the headless runner; the targets are found
// in a node dump first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "tests/game/find_letter_fixture.h"

namespace {

using namespace find_letter_testing;
using testing_support::findNode;

constexpr char kOpen[] = "wait 2.6\n";  // the opening gate is closed until 2.5 s
using testing_support::kFrame;

std::string nameSound(int picture) {
  return "p2_alphabate_" + std::to_string(picture <= 26 ? picture : picture - 26) + ".mp3";
}

// Letter k's place in the last dump, in touch coordinates.
Point letterAt(const RunResult& run, int k) {
  return puzzleAt(run, run.ofKind("dump").size() - 1).letter[k];
}

const JsonValue* letterNode(const RunResult& run, int picture) {
  return nodeWithImage(*run.lastDump(), "p3_red_letter_" + std::to_string(picture) + ".png");
}

TEST(FindLetter, AFirstPuzzleSolvedByDragsCompletesTheActivity) {
  const Puzzle puzzle = learnPuzzle(kOpen);
  const RunResult run = runFindLetter(std::string(kOpen) + solvePuzzle(puzzle) +
                                      "wait 0.5\ndump\ntap 960 701\nwait 1.2\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  const auto matches = logEvents(run, "intersect");
  ASSERT_EQ(matches.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*matches[i])["text"].asString(), "intersect " + std::to_string(i + 1));
  }
  const auto ticks = effectsOf(run, "right tick.mp3");
  const auto sparkles = effectsOf(run, "particle 1.mp3");
  ASSERT_EQ(ticks.size(), 3u);
  ASSERT_EQ(sparkles.size(), 3u);

  // Letters come 2, 3, 1; each settles 0.7 s after its match and says its name.
  const int order[] = {2, 3, 1};
  for (size_t i = 0; i < 3; ++i) {
    const double matched = timeOf(matches[i]);
    EXPECT_NEAR(timeOf(ticks[i]), matched, 1e-6);
    EXPECT_NEAR(timeOf(sparkles[i]), matched + 0.7, kFrame + 1e-6);
    const auto names = effectsOf(run, nameSound(puzzle.picture[order[i]]));
    ASSERT_FALSE(names.empty()) << "picture " << puzzle.picture[order[i]];
    EXPECT_NEAR(timeOf(names.front()), timeOf(sparkles[i]), 1e-6);
  }

  // The record, 1 s after the third match, flushed at once.
  const auto sets = storeSets(run);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ((*sets[0])["key"].asString(), "levels13");
  EXPECT_EQ((*sets[0])["value"].asNumber(), 3);
  EXPECT_NEAR(timeOf(sets[0]), timeOf(matches[2]) + 1.0, kFrame + 1e-6);
  const JsonValue* flush = run.first([](const JsonValue& e) {
    return e["ev"].asString() == "store" && e["op"].asString() == "flush";
  });
  EXPECT_NEAR(timeOf(flush), timeOf(sets[0]), 1e-6);

  // A new puzzle started with the record: a second permutation, and the
  // next control shown and pulsing. (Guess the object draws an order of its
  // own once the next control is tapped.)
  const JsonValue* leaving =
      run.first([](const JsonValue& e) { return e["ev"].asString() == "transition"; });
  const auto orderLines = logEvents(run, "value[");
  EXPECT_EQ(std::count_if(orderLines.begin(), orderLines.end(),
                          [&](const JsonValue* e) { return timeOf(e) < timeOf(leaving); }),
            104);
  const JsonValue* next = nodeWithImage(*run.lastDump(), "common_next.png");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ((*next)["opacity"].asNumber(), 255);
  EXPECT_EQ((*next)["actions"].asNumber(), 1);

  // Next leads to guess the object under a 1 s vertical flip.
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "flip_y");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 1);
  const JsonValue* shown = sceneShown(run, "phase_4_guess_objects");
  ASSERT_NE(shown, nullptr);
  EXPECT_NEAR(timeOf(shown), timeOf(transitions[0]) + 1, 1e-6);
  EXPECT_TRUE(run.ofKind("asset_missing").empty());
}

// The letter rises above every target while it is held (3 at the grab, 5
// once it moves), drops below its own target (z 1 under z 2) at the match,
// spins there and settles into the target's cut-out shape; the other
// letters and targets keep their places in the order.
TEST(FindLetter, AMatchedLetterSpinsAndSettlesBelowItsTarget) {
  const Puzzle puzzle = learnPuzzle(kOpen);
  const Point target = puzzle.target[2];
  const RunResult run = runFindLetter(
      std::string(kOpen) + "down " + at(kRest) + "\nwait 0.1\ndump\nmove 510 450\ndump\nmove " +
      at(target) + "\ndump\nwait 0.2\ndump\nwait 0.6\ndump\nup " + at(target) + "\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  ASSERT_EQ(logEvents(run, "intersect").size(), 1u);
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 5u);

  const std::string letterImage = "p3_red_letter_" + std::to_string(puzzle.picture[2]) + ".png";
  const std::string targetImage = "p3_random_alpha_" + std::to_string(puzzle.picture[2]) + ".png";
  struct Moment {
    const char* what;
    double z;
  };
  const Moment moments[] = {
      {"held", 3}, {"dragged", 5}, {"matched", 1}, {"spinning", 1}, {"settled", 1}};
  for (size_t i = 0; i < dumps.size(); ++i) {
    SCOPED_TRACE(moments[i].what);
    const JsonValue* letter = nodeWithImage(*dumps[i], letterImage);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ((*letter)["z"].asNumber(), moments[i].z);
    for (int k = 1; k <= 3; ++k) {
      const std::string n = std::to_string(puzzle.picture[k]);
      EXPECT_EQ((*nodeWithImage(*dumps[i], "p3_random_alpha_" + n + ".png"))["z"].asNumber(), 2);
      if (k != 2) {
        EXPECT_EQ((*nodeWithImage(*dumps[i], "p3_red_letter_" + n + ".png"))["z"].asNumber(), 0);
      }
    }
  }
  // Turning 0.2 s into the spin, on its target with its tilt 0.8 s in.
  const JsonValue* spinning = nodeWithImage(*dumps[3], letterImage);
  EXPECT_GT(std::abs((*spinning)["rotation"].asNumber()), 1);
  EXPECT_GT((*spinning)["scale"][1].asNumber(), 0.65);
  const JsonValue* settled = nodeWithImage(*dumps[4], letterImage);
  const JsonValue* card = nodeWithImage(*dumps[4], targetImage);
  EXPECT_NEAR((*settled)["rotation"].asNumber(), (*card)["rotation"].asNumber(), 1e-3);
  EXPECT_EQ(letterAt(run, 2).x, target.x);
  EXPECT_EQ(letterAt(run, 2).y, target.y);
}

struct DropCase {
  const char* name;
  double dx, dy;
  bool matches;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class FindLetterDrop : public ::testing::TestWithParam<DropCase> {};

// The letter snaps in when its centre comes within 100 units of its
// target's on both axes; otherwise it flies back to (500, 600) with the
// entry sound when the finger lets go.
TEST_P(FindLetterDrop, MatchesWithinAHundredUnitsOnBothAxes) {
  const DropCase& c = GetParam();
  const Puzzle puzzle = learnPuzzle(kOpen);
  const Point target = puzzle.target[2];
  const Point drop{target.x + c.dx, target.y + c.dy};
  const RunResult run =
      runFindLetter(std::string(kOpen) + "down " + at(kRest) + "\nmove " + at(drop) +
                    "\nwait 0.1\nup " + at(drop) + "\nwait 0.7\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  const auto matches = logEvents(run, "intersect");
  const Point letter = letterAt(run, 2);
  if (c.matches) {
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ((*matches[0])["text"].asString(), "intersect 1");
    EXPECT_NEAR(timeOf(matches[0]), 2.6, 1e-6);  // at the move, not the release
    // Settled on its target 0.7 s after the match, tilted like it, below it.
    EXPECT_EQ(letter.x, target.x);
    EXPECT_EQ(letter.y, target.y);
    const JsonValue* settled = letterNode(run, puzzle.picture[2]);
    const JsonValue* card = nodeWithImage(
        *run.lastDump(), "p3_random_alpha_" + std::to_string(puzzle.picture[2]) + ".png");
    EXPECT_EQ((*settled)["opacity"].asNumber(), 254);
    EXPECT_NEAR((*settled)["rotation"].asNumber(), (*card)["rotation"].asNumber(), 1e-3);
    EXPECT_NEAR((*settled)["scale"][1].asNumber(), 0.65, 1e-6);
    EXPECT_EQ((*settled)["z"].asNumber(), 1);
    EXPECT_EQ((*card)["z"].asNumber(), 2);
    return;
  }
  EXPECT_TRUE(matches.empty());
  const auto entry = effectsOf(run, "Tool Entry & Exit 1.mp3");
  ASSERT_EQ(entry.size(), 2u);  // the fall, then the fly-back at the release
  // The call-back plays it on the first frame after the release.
  EXPECT_GT(timeOf(entry[1]), 2.7);
  EXPECT_LT(timeOf(entry[1]), 2.7 + kFrame + 1e-4);  // the trace keeps 5 decimals
  EXPECT_EQ(letter.x, 500);
  EXPECT_EQ(letter.y, 600);
  const JsonValue* node = letterNode(run, puzzle.picture[2]);
  EXPECT_EQ((*node)["opacity"].asNumber(), 255);
  EXPECT_EQ((*node)["actions"].asNumber(), 0);
  EXPECT_EQ((*node)["z"].asNumber(), 5);
}

INSTANTIATE_TEST_SUITE_P(Offsets, FindLetterDrop,
                         ::testing::Values(DropCase{"RightAndAbove100", 100, 100, true},
                                           DropCase{"LeftAndBelow100", -100, -100, true},
                                           DropCase{"Right101", 101, 0, false},
                                           DropCase{"Left101", -101, 0, false},
                                           DropCase{"Above101", 0, 101, false},
                                           DropCase{"Below101", 0, -101, false},
                                           DropCase{"Above101Right100", 100, 101, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindLetter, ALetterHeldOverAnotherTargetNeverMatchesThere) {
  const Puzzle puzzle = learnPuzzle(kOpen);
  const std::string script = std::string(kOpen) + "down " + at(kRest) + "\nmove " +
                             at(puzzle.target[1]) + "\nwait 0.5\nmove " + at(puzzle.target[3]) +
                             "\nwait 0.5\nup " + at(puzzle.target[3]) + "\nwait 0.5\ndump\n" +
                             dropAt(puzzle.target[2]) + "wait 0.1\n";
  const RunResult run = runFindLetter(script);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto matches = logEvents(run, "intersect");
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_GT(timeOf(matches[0]), 4.0);  // only the drop on its own target
  const Puzzle afterWrongTargets = puzzleAt(run, 0);
  EXPECT_EQ(afterWrongTargets.letter[2].x, 500);
  EXPECT_EQ(afterWrongTargets.letter[2].y, 600);
}

// Dropping letter 2 at once on its target: letter 3 falls from 3.6 s to
// 4.1 s. A touch on a moving or matched letter picks nothing up, so the
// move onto the letter's target that follows it matches nothing.
struct UntouchableCase {
  const char* name;
  std::string setUp;  // ends with the letter moving or matched
  int letter;         // the letter touched
  int expectedMatches;
};
void PrintTo(const UntouchableCase& c, std::ostream* os) { *os << c.name; }

class FindLetterUntouchable : public ::testing::TestWithParam<UntouchableCase> {};

TEST_P(FindLetterUntouchable, TouchingItPicksNothingUp) {
  const UntouchableCase& c = GetParam();
  const Puzzle opening = learnPuzzle(kOpen);
  const std::string setUp = std::string(kOpen) + dropAt(opening.target[2]) + c.setUp;
  const Puzzle puzzle = learnPuzzle(setUp);
  const Point touched = puzzle.letter[c.letter];
  const RunResult run =
      runFindLetter(setUp + "dump\ndown " + at(touched) + "\nmove " + at(puzzle.target[c.letter]) +
                    "\nwait 0.05\nup " + at(puzzle.target[c.letter]) + "\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const double touchTime = timeOf(run.lastDump());
  EXPECT_EQ(logEvents(run, "intersect").size(), size_t(c.expectedMatches));
  for (const JsonValue* tap : effectsOf(run, "tap button.mp3")) {
    EXPECT_LT(timeOf(tap), touchTime) << "a grab at " << timeOf(tap);
  }
  // The letter was moving or matched when touched.
  const JsonValue* node = nodeWithImage(
      *run.lastDump(), "p3_red_letter_" + std::to_string(puzzle.picture[c.letter]) + ".png");
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE((*node)["actions"].asNumber() > 0 || (*node)["opacity"].asNumber() == 254);
}

INSTANTIATE_TEST_SUITE_P(
    States, FindLetterUntouchable,
    ::testing::Values(
        // Letter 3 halfway down.
        UntouchableCase{"Falling", "wait 1.25\n", 3, 1},
        // Letter 2 spinning onto its target.
        UntouchableCase{"JustMatched", "wait 0.3\n", 2, 1},
        // Letter 2 settled on its target, before letter 3 comes.
        UntouchableCase{"Settled", "wait 0.8\n", 2, 1},
        // Letter 3 let go far from its target, flying back.
        UntouchableCase{"FlyingBack",
                        "wait 1.6\ndown 510 600\nmove 510 760\nup 510 760\nwait 0.2\n", 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
