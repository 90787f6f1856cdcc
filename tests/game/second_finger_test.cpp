// A second finger on every kind of screen: the game follows one finger at a
// time, and while a touch is down further fingers are ignored. Each case
// plays a script with a second finger's lines (marked "# second") and the
// same script without them: the two traces must be the same event for
// event, so the second finger painted, grabbed, matched or pressed
// nothing, and whatever the script does after it still works (nothing
// sticks). A check on the run without the second finger makes sure the
// script itself did what it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/find_letter_fixture.h"
#include "tests/game/front_screens_fixture.h"
#include "tests/game/picture_words_test_support.h"
#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace {

using testing_support::effectsOf;
using testing_support::JsonValue;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::storeSets;

constexpr char kSecond[] = "# second";

std::string withoutSecondFinger(const std::string& script) {
  std::istringstream in(script);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.find(kSecond) == std::string::npos) kept += line + "\n";
  }
  return kept;
}

int countLog(const RunResult& run, const std::string& prefix) {
  int count = 0;
  for (const std::string& line : run.logLines()) count += line.rfind(prefix, 0) == 0;
  return count;
}

struct FingerCase {
  std::string name;
  std::vector<std::string> args;  // where the run starts
  std::string script;
  std::function<void(const RunResult&)> check;  // on the run without the second finger
};

// --- Tracing -------------------------------------------------------------

constexpr char kTracing[] = "--screen phase_1_tracing --letter 1 --level 1";

// Finger 0 paints the capital while finger 1 crosses the small letter:
// only the capital is reached, so nothing completes until a later stroke
// in the small letter.
const char kPaintWithASecondFingerDown[] = R"(wait 1.2
down 321 413
wait 0.05
move 330 430
down 730 409 1 # second
wait 0.05
move 340 450
move 740 380 1 # second
wait 0.05
move 350 470
move 750 350 1 # second
up 350 470
wait 0.05
move 760 330 1 # second: the first finger is up, this one is still not the touch
up 760 330 1 # second
wait 0.3
dump
drag 730 409 760 330 0.5
wait 0.5
dump
)";

// Both fingers leave in the same frame; a finger after them is the touch.
const char kBothLiftedTogether[] = R"(wait 1.2
down 321 413
down 730 409 1 # second
wait 0.05
move 340 450
move 750 350 1 # second
up 340 450
up 750 350 1 # second
wait 0.3
dump
drag 730 409 760 330 0.5 1
wait 0.5
dump
)";

void expectTracingCompletesOnlyWithTheLastStroke(const RunResult& run) {
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  const JsonValue* canvas = testing_support::findNode(*dumps[0], "type", "Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_GT((*canvas)["drawn"].asNumber(), 0) << "the first finger painted";
  const auto sets = storeSets(run);
  ASSERT_EQ(sets.size(), 1u) << "completed once, by the last stroke";
  EXPECT_GT(testing_support::timeOf(sets[0]), testing_support::timeOf(dumps[0]));
}

// --- Find the letter -----------------------------------------------------

RunOptions findLetterOptions() {
  RunOptions options;
  options.args = {"--start-time", "1767225600"};
  return options;
}

// Finger 0 drags letter 2 to its target while finger 1 comes down on the
// letter and follows it: one match, one "intersect 1".
std::string grabbedByASecondFinger(const find_letter_testing::Puzzle& puzzle) {
  using find_letter_testing::at;
  using find_letter_testing::kRest;
  const find_letter_testing::Point target = puzzle.target[2];
  std::string script = "wait 2.6\ndown " + at(kRest) + "\n";
  for (int k = 1; k <= 10; ++k) {
    const double f = k / 10.0;
    const find_letter_testing::Point p{kRest.x + (target.x - kRest.x) * f,
                                       kRest.y + (target.y - kRest.y) * f};
    script += "wait 0.0166667\nmove " + at(p) + "\n";
    if (k == 2) script += "down " + at(kRest) + " 1 # second\n";
    if (k > 2) script += "move " + at(p) + " 1 # second\n";
  }
  script += "up " + at(target) + "\nwait 0.1\nmove " + at(target) + " 1 # second\nup " +
            at(target) + " 1 # second\nwait 1.6\n";
  return script + find_letter_testing::dragOntoTarget(puzzle, 3) + "wait 1.6\n";
}

// Finger 0 grabs letter 2 and lets go (the letter flies back); finger 1,
// down since before, then moves onto the target: it is no touch, so no
// match, until a new finger drags the letter there.
std::string firstLiftedBeforeTheSecond(const find_letter_testing::Puzzle& puzzle) {
  using find_letter_testing::at;
  using find_letter_testing::kRest;
  const find_letter_testing::Point target = puzzle.target[2];
  return "wait 2.6\ndown " + at(kRest) + "\nwait 0.0166667\ndown " + at(kRest) +
         " 1 # second\nmove 600 620\nwait 0.0166667\nup 600 620\nwait 0.0166667\nmove " +
         at(target) + " 1 # second\nwait 0.0166667\nup " + at(target) + " 1 # second\nwait 0.6\n" +
         find_letter_testing::dragOntoTarget(puzzle, 2) + "wait 1.6\n";
}

void expectMatches(const RunResult& run, int matches) {
  EXPECT_EQ(countLog(run, "intersect "), matches);
  EXPECT_EQ(effectsOf(run, "right tick.mp3").size(), size_t(matches));
}

// --- Picture words, guess the object, home and level map -----------------

std::string tapsAtOnce(const std::string& first, const std::string& second) {
  return "down " + first + "\ndown " + second + " 1 # second\nwait 0.0166667\nup " + first +
         "\nup " + second + " 1 # second\n";
}

std::string wordsSlot(int slot) {
  return std::to_string(picture_words_test::worldX(picture_words_test::kSlotX[slot])) + " " +
         std::to_string(picture_words_test::kSlotY);
}

// Boxes 1 (right) and 2 (wrong) of guess the object, from a dump.
std::pair<std::string, std::string> guessBoxes() {
  RunOptions options;
  options.args = {"--screen", "phase_4_guess_objects", "--letter", "5", "--level", "4"};
  const RunResult run = testing_support::runGame("wait 4.1\ndump\n", options);
  const auto boxes = front_screens::nodesWithImage(*run.lastDump(), "p7_box_1.png");
  if (boxes.size() != 3) return {"0 0", "0 0"};
  return {front_screens::placeOf(*boxes[0]), front_screens::placeOf(*boxes[1])};
}

// The middle of the node showing `image` in the last dump of a run of
// `script` started with `args`.
std::string middleOf(const std::string& args, const std::string& script, const std::string& image,
                     int opacity = -1) {
  RunOptions options;
  std::istringstream in(args);
  for (std::string w; in >> w;) options.args.push_back(w);
  const RunResult run = testing_support::runGame(script + "dump\n", options);
  if (!run.lastDump()) return "0 0";
  for (const JsonValue* node : front_screens::nodesWithImage(*run.lastDump(), image)) {
    if (opacity >= 0 && (*node)["opacity"].asNumber() != opacity) continue;
    const JsonValue& box = (*node)["world_box"];
    return std::to_string(box[0].asNumber() + box[2].asNumber() / 2) + " " +
           std::to_string(box[1].asNumber() + box[3].asNumber() / 2);
  }
  return "0 0";
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> all;
  for (std::string w; in >> w;) all.push_back(w);
  return all;
}

std::vector<FingerCase> cases() {
  const find_letter_testing::Puzzle puzzle =
      find_letter_testing::learnPuzzle("wait 2.6\n", findLetterOptions());
  const auto [rightBox, wrongBox] = guessBoxes();
  const std::string findLetter = "--screen Phase_3_findLetter --letter 1 --level 3";
  const std::string picker = "--screen sublevel_screen --level 2";
  const std::string letterOne = middleOf(picker, "wait 4.1\n", "Subls_alpha_1.png");
  const std::string home = "--screen Main_screen";
  const std::string openGate =
      std::string("wait 3\ntap ") + front_screens::kMoreGames + "\nwait 0.4\n";
  const std::string rightTile = middleOf(home, openGate, "parentcontrol_quizBox.png", 254);
  const std::string wrongTile = middleOf(home, openGate, "parentcontrol_quizBox.png", 255);
  const std::string cancel = middleOf(home, openGate, "parentalcontrol_Cancel.png");
  return {
      {"TracingWithASecondFingerDown", words(kTracing), kPaintWithASecondFingerDown,
       expectTracingCompletesOnlyWithTheLastStroke},
      {"TracingWithBothFingersLiftedInOneFrame", words(kTracing), kBothLiftedTogether,
       expectTracingCompletesOnlyWithTheLastStroke},
      {"FindTheLetterGrabbedByASecondFingerWhileTheFirstDrags",
       words(findLetter + " --start-time 1767225600"), grabbedByASecondFinger(puzzle),
       [](const RunResult& run) { expectMatches(run, 2); }},
      {"FindTheLetterFirstFingerLiftedBeforeTheSecond",
       words(findLetter + " --start-time 1767225600"), firstLiftedBeforeTheSecond(puzzle),
       [](const RunResult& run) { expectMatches(run, 1); }},
      {"PictureWordsTwoBoxesAtOnce",
       words("--screen phase_2_words --letter 1 --level 2 --start-time " +
             std::to_string(picture_words_test::kBoxesInOwnSlots)),
       "wait 5.1\n" + tapsAtOnce(wordsSlot(1), wordsSlot(2)) + "wait 1.1\n" +
           tapsAtOnce(wordsSlot(3), wordsSlot(3)) + "wait 0.5\n",
       [](const RunResult& run) {
         // Each box's word: once in the opening show, once more for a tap.
         EXPECT_EQ(effectsOf(run, picture_words_test::objectWord(1, 1)).size(), 2u);
         EXPECT_EQ(effectsOf(run, picture_words_test::objectWord(1, 2)).size(), 1u);
         EXPECT_EQ(effectsOf(run, picture_words_test::objectWord(1, 3)).size(), 2u);
       }},
      {"GuessTheObjectWrongAndRightBoxAtOnce",
       words("--screen phase_4_guess_objects --letter 5 --level 4"),
       "wait 4.1\n" + tapsAtOnce(wrongBox, rightBox) + "wait 0.6\n" +
           tapsAtOnce(rightBox, wrongBox) + "wait 1.6\n",
       [](const RunResult& run) {
         EXPECT_EQ(effectsOf(run, "wrong tap.mp3").size(), 1u);
         EXPECT_EQ(effectsOf(run, "right tick.mp3").size(), 1u);
         EXPECT_EQ(storeSets(run).size(), 1u);
       }},
      {"HomePlayAndMoreGamesAtOnce", words("--screen Main_screen"),
       std::string("wait 3\n") + tapsAtOnce(front_screens::kPlay, front_screens::kMoreGames) +
           "wait 2\ndump\n",
       [](const RunResult& run) {
         EXPECT_EQ(run.ofKind("transition").size(), 1u);
         EXPECT_TRUE(
             front_screens::nodesWithImage(*run.lastDump(), "parentcontrol_quizBox.png").empty());
       }},
      {"ParentalGateWrongAndRightTileAtOnce", words(home),
       openGate + tapsAtOnce(wrongTile, rightTile) + "wait 1\n" + tapsAtOnce(cancel, rightTile) +
           "wait 0.6\ndump\n",
       [](const RunResult& run) {
         EXPECT_TRUE(run.ofKind("host").empty()) << "the right tile was never taken";
         EXPECT_TRUE(
             front_screens::nodesWithImage(*run.lastDump(), "parentcontrol_quizBox.png").empty())
             << "cancelled";
       }},
      {"PickerALetterAndTheBackControlAtOnce", words(picker),
       "wait 4.1\n" + tapsAtOnce(letterOne, "64 687") + "wait 2\n",
       [](const RunResult& run) {
         EXPECT_NE(testing_support::sceneShown(run, "phase_2_words"), nullptr);
         EXPECT_EQ(testing_support::sceneShown(run, "Level_screen"), nullptr);
       }},
      {"LevelMapTwoLevelsAtOnce", words("--screen Level_screen --level 1"),
       "wait 2.6\n" + tapsAtOnce("762 585", "370 585") + "wait 0.1\ntap 370 585\nwait 2\n",
       [](const RunResult& run) {
         EXPECT_EQ(effectsOf(run, "particle 1.mp3").size(), 1u) << "one level taken";
         EXPECT_EQ(run.ofKind("transition").size(), 1u);
       }},
  };
}

TEST(SecondFinger, IsIgnoredOnEveryScreenAndLeavesNothingBehind) {
  for (const FingerCase& c : cases()) {
    RunOptions options;
    options.args = c.args;
    const RunResult withBoth = testing_support::runGame(c.script, options);
    const RunResult withOne = testing_support::runGame(withoutSecondFinger(c.script), options);
    EXPECT_EQ(withBoth.exitStatus, 0) << c.name << ": " << withBoth.errorOutput;
    EXPECT_EQ(withOne.exitStatus, 0) << c.name << ": " << withOne.errorOutput;
    c.check(withOne);
    // The first difference tells what the second finger did.
    EXPECT_EQ(withBoth.events.size(), withOne.events.size()) << c.name;
    for (size_t i = 0; i < std::min(withOne.events.size(), withBoth.events.size()); ++i) {
      if (withBoth.events[i].text() != withOne.events[i].text()) {
        ADD_FAILURE() << c.name << ", event " << i << ": " << withBoth.events[i].text()
                      << " instead of " << withOne.events[i].text();
        break;
      }
    }
  }
}

}  // namespace
