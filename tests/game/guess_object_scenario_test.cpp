// The guess-the-object screen as a child meets it: scripts through the
// headless runner, assertions on the trace and the node dump. The runner's
// --start-time fixes the question order and --seed the right object.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "shell/globals.h"
#include "tests/support/headless_run.h"
#include "tests/support/in_process_run.h"
#include "tests/support/trace_queries.h"

namespace {

using testing_support::audioAfter;
using testing_support::effectsOf;
using testing_support::JsonValue;
using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::sceneShown;
using testing_support::storeSets;
using testing_support::timeOf;

using testing_support::kFrame;
// World positions (the screen layer is squeezed to 0.8 about the middle).
constexpr char kHome[] = "62 701";
constexpr char kLetter[] = "520 657";
// The opening show keeps the screen deaf until 4 s.
constexpr char kOpened[] = "wait 4.1\n";

// Start times whose question order gives entries 1 and 2 of value_4 as
// named, and times that put box 1 into each slot.
constexpr long kEntries4And9 = 1767225849;
constexpr long kEntries4And5 = 1767225918;
constexpr long kDefaultStart = 1767225600;

struct Box {
  double x = 0, y = 0;
  std::string object;  // the picture inside
  int id = 0;
};

RunResult runGuess(const std::string& script, int letter = 5, long startTime = kDefaultStart,
                   int seed = 1) {
  RunOptions options;
  options.args = {
      "--screen", "phase_4_guess_objects", "--letter",     std::to_string(letter),   "--level", "4",
      "--seed",   std::to_string(seed),    "--start-time", std::to_string(startTime)};
  return runGame(script, options);
}

// The three boxes of a dump in the order they were built: box 1 first.
std::vector<Box> boxesIn(const JsonValue& dump) {
  std::vector<Box> boxes;
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node["image"].asString() != "p7_box_1.png") continue;
    Box box;
    box.x = node["pos"][0].asNumber();
    box.y = node["pos"][1].asNumber();
    box.id = int(node["id"].asNumber());
    boxes.push_back(box);
  }
  for (const JsonValue& node : dump["nodes"].items()) {
    for (Box& box : boxes) {
      if (int(node["parent"].asNumber()) == box.id &&
          node["image"].asString().rfind("p2_alpha_obj_", 0) == 0) {
        box.object = node["image"].asString();
      }
    }
  }
  return boxes;
}

// The boxes once the opening show is over, from a run of their own.
std::vector<Box> surveyBoxes(int letter = 5, long startTime = kDefaultStart, int seed = 1) {
  const RunResult run = runGuess(std::string(kOpened) + "dump\n", letter, startTime, seed);
  EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
  if (!run.lastDump()) return {};
  return boxesIn(*run.lastDump());
}

std::string tapOn(const Box& box) {
  return "tap " + std::to_string(box.x) + " " + std::to_string(box.y) + "\n";
}

std::vector<const JsonValue*> nodesWithImage(const JsonValue& dump, const std::string& image) {
  std::vector<const JsonValue*> found;
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node["image"].asString() == image) found.push_back(&node);
  }
  return found;
}

bool hasLogLine(const RunResult& run, const std::string& line) {
  for (const std::string& text : run.logLines()) {
    if (text == line) return true;
  }
  return false;
}

// --- What the boxes show -------------------------------------------------

struct DistractorCase {
  const char* name;
  int letter;
  long startTime;
  std::vector<std::string> entryLines;  // the question order's log lines that set it up
  std::string box2, box3;
};

void PrintTo(const DistractorCase& c, std::ostream* os) { *os << c.name; }

class GuessObjectDistractors : public ::testing::TestWithParam<DistractorCase> {};

TEST_P(GuessObjectDistractors, WrongBoxesShowTheRuleLettersObjects) {
  const DistractorCase& c = GetParam();
  const RunResult run = runGuess("wait 3\ndump\n", c.letter, c.startTime);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  for (const std::string& line : c.entryLines) EXPECT_TRUE(hasLogLine(run, line)) << line;
  EXPECT_EQ(run.logLines().size(), 26u);  // one line per entry of the order, nothing else
  const std::vector<Box> boxes = boxesIn(*run.lastDump());
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1].object, c.box2);
  EXPECT_EQ(boxes[2].object, c.box3);
  EXPECT_EQ(boxes[0].object.rfind("p2_alpha_obj_" + std::to_string(c.letter) + "_", 0), 0u)
      << boxes[0].object;
  EXPECT_TRUE(run.ofKind("asset_missing").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GuessObjectDistractors,
                         ::testing::Values(DistractorCase{"Letter26TakesLetter15",
                                                          26,
                                                          kDefaultStart,
                                                          {},
                                                          "p2_alpha_obj_15_2.png",
                                                          "p2_alpha_obj_15_3.png"},
                                           DistractorCase{"Letter5Entries4And9",
                                                          5,
                                                          kEntries4And9,
                                                          {"value[1]=4", "value[2]=9"},
                                                          "p2_alpha_obj_6_2.png",
                                                          "p2_alpha_obj_10_3.png"},
                                           DistractorCase{"Letter5Entries4And5",
                                                          5,
                                                          kEntries4And5,
                                                          {"value[1]=4", "value[2]=5"},
                                                          "p2_alpha_obj_6_2.png",
                                                          "p2_alpha_obj_6_3.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Box 1 always holds the letter's own object; the slot it lands in and the
// object shown change from visit to visit.
TEST(GuessObject, TheRightBoxMovesBetweenSlotsAndShowsAnyOfTheLettersObjects) {
  const double slots[] = {238.4, 511.2, 784};  // world x of slots 1 to 3
  std::set<int> slotsOfBox1;
  std::set<std::string> rightObjects;
  for (int visit = 0; visit < 8; ++visit) {
    const std::vector<Box> boxes = surveyBoxes(7, kDefaultStart + visit, visit + 1);
    ASSERT_EQ(boxes.size(), 3u);
    std::set<int> taken;
    for (const Box& box : boxes) {
      EXPECT_NEAR(box.y, 353, 1e-3);
      for (int k = 0; k < 3; ++k) {
        if (std::abs(box.x - slots[k]) < 1e-3) taken.insert(k + 1);
      }
    }
    EXPECT_EQ(taken.size(), 3u) << "each box in a slot of its own";
    for (int k = 0; k < 3; ++k) {
      if (std::abs(boxes[0].x - slots[k]) < 1e-3) slotsOfBox1.insert(k + 1);
    }
    rightObjects.insert(boxes[0].object);
  }
  EXPECT_EQ(slotsOfBox1, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(rightObjects, (std::set<std::string>{"p2_alpha_obj_7_1.png", "p2_alpha_obj_7_2.png",
                                                 "p2_alpha_obj_7_3.png"}));
}

// --- The opening show ---------------------------------------------------

TEST(GuessObject, TheOpeningShowPlaysAndIgnoresEveryInputForFourSeconds) {
  const std::vector<Box> boxes = surveyBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  const std::string taps = std::string("tap ") + kHome + "\ntap " + kLetter + "\n" +
                           tapOn(boxes[0]) + tapOn(boxes[1]) + "key back\n";
  const RunResult run = runGuess("wait 0.5\n" + taps + "wait 3.3\n" + taps + "wait 1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(run.ofKind("transition").empty());
  EXPECT_TRUE(audioAfter(run, "stop", 0).empty());
  EXPECT_TRUE(storeSets(run).empty());

  // The show's own sounds: the entry cue and the name, then one cue per cover.
  std::vector<std::pair<std::string, double>> heard;
  for (const JsonValue* e : audioAfter(run, "effect", 0)) {
    heard.emplace_back((*e)["file"].asString(), timeOf(e));
  }
  const std::vector<std::pair<std::string, double>> expected = {{"Tool Entry & Exit 1.mp3", 1.0},
                                                                {"p2_alphabate_5.mp3", 1.5},
                                                                {"Tool Entry & Exit 1.mp3", 1.95},
                                                                {"Tool Entry & Exit 1.mp3", 2.1},
                                                                {"Tool Entry & Exit 1.mp3", 2.25}};
  ASSERT_EQ(heard.size(), expected.size());
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].first, expected[i].first);
    EXPECT_NEAR(heard[i].second, expected[i].second, kFrame + 1e-6) << heard[i].first;
  }
}

TEST(GuessObject, TheCoversAreThrownOffAndTheRowStandsStillAtFourSeconds) {
  const RunResult run = runGuess("wait 1.2\ndump\nwait 0.65\ndump\nwait 2.15\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 3u);
  // Popping up at 1.2 s.
  for (const JsonValue* box : nodesWithImage(*dumps[0], "p7_box_1.png")) {
    EXPECT_GT((*box)["scale"][0].asNumber(), 0);
    EXPECT_EQ((*box)["actions"].asNumber(), 1);
  }
  // At 1.85 s the boxes stand, still closed.
  for (const JsonValue* cover : nodesWithImage(*dumps[1], "p7_box3.png")) {
    EXPECT_NEAR((*cover)["pos"][1].asNumber(), 353, 1e-3);
    EXPECT_EQ((*cover)["opacity"].asNumber(), 255);
  }
  // At 4 s everything has settled; the covers lie far below the screen.
  for (const JsonValue* cover : nodesWithImage(*dumps[2], "p7_box3.png")) {
    EXPECT_NEAR((*cover)["pos"][1].asNumber(), 353 - 1024, 1e-3);
    EXPECT_EQ((*cover)["actions"].asNumber(), 0);
  }
  for (const char* image : {"p7_box_1.png", "p7_box_2.png", "p4_alpha_main_5.png"}) {
    for (const JsonValue* node : nodesWithImage(*dumps[2], image)) {
      EXPECT_NEAR((*node)["scale"][0].asNumber(), 1, 1e-6) << image;
      EXPECT_EQ((*node)["actions"].asNumber(), 0) << image;
    }
  }
  const auto home = nodesWithImage(*dumps[2], "common_menu.png");
  ASSERT_EQ(home.size(), 1u);
  EXPECT_NEAR((*home[0])["scale"][0].asNumber(), 1, 1e-6);
}

// --- Answers ------------------------------------------------------------

TEST(GuessObject, AWrongBoxTappedTwiceIsMarkedOnceAndSoundsOnce) {
  const std::vector<Box> boxes = surveyBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  const RunResult run = runGuess(std::string(kOpened) + tapOn(boxes[2]) + "wait 0.6\n" +
                                 tapOn(boxes[2]) + "wait 0.6\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto wrongs = effectsOf(run, "wrong tap.mp3");
  ASSERT_EQ(wrongs.size(), 1u);
  // The second tap stops the wrong-answer sound and starts nothing.
  const auto stops = audioAfter(run, "stop", timeOf(wrongs[0]));
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ((*stops[0])["id"].asNumber(), (*wrongs[0])["id"].asNumber());
  EXPECT_TRUE(audioAfter(run, "effect", timeOf(wrongs[0])).empty());

  const auto marks = nodesWithImage(*run.lastDump(), "p6_wrong_tick.png");
  ASSERT_EQ(marks.size(), 2u);
  // Box 3's mark sits on box 3; box 2's waits unused, far off screen.
  EXPECT_EQ((*marks[1])["opacity"].asNumber(), 254);
  EXPECT_NEAR((*marks[1])["pos"][0].asNumber(), boxes[2].x, 1e-3);
  EXPECT_NEAR((*marks[1])["pos"][1].asNumber(), boxes[2].y, 1e-3);
  EXPECT_NEAR((*marks[1])["scale"][0].asNumber(), 1, 1e-6);
  EXPECT_EQ((*marks[0])["opacity"].asNumber(), 255);
  EXPECT_EQ((*marks[0])["scale"][0].asNumber(), 0);
  EXPECT_TRUE(storeSets(run).empty());
}

// The right tap at 4.1 s: tick, celebration at 0.3 s, record at 1.1 s.
TEST(GuessObject, TheRightBoxIsTickedCelebratedAndRecordedOnce) {
  const std::vector<Box> boxes = surveyBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  const std::string right = tapOn(boxes[0]);
  const RunResult run = runGuess(std::string(kOpened) + right + "wait 0.4\ndump\nwait 1\n" + right +
                                 "wait 0.6\n" + right + "wait 2\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto ticks = effectsOf(run, "right tick.mp3");
  ASSERT_EQ(ticks.size(), 1u);
  const double tap = timeOf(ticks[0]);

  const auto celebration = effectsOf(run, "particle 1.mp3");
  ASSERT_EQ(celebration.size(), 1u);
  EXPECT_NEAR(timeOf(celebration[0]) - tap, 0.3, kFrame + 1e-6);
  const std::string word = "vocal_alpha_5_" + boxes[0].object.substr(15, 1) + ".mp3";
  const auto words = effectsOf(run, word);
  ASSERT_EQ(words.size(), 1u) << word;
  EXPECT_NEAR(timeOf(words[0]), timeOf(celebration[0]), 1e-6);

  const auto sets = storeSets(run);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ((*sets[0])["key"].asString(), "levels54");
  EXPECT_EQ((*sets[0])["value"].asNumber(), 4);
  EXPECT_NEAR(timeOf(sets[0]) - tap, 1.1, kFrame + 1e-6);
  EXPECT_EQ(run.ofKind("store").size(), 2u);  // the set and its flush

  // 0.4 s after the tap: the tick on box 1, the particles on the tick.
  const auto dumps = run.ofKind("dump");
  const auto tick = nodesWithImage(*dumps[0], "p6_right_tick.png");
  ASSERT_EQ(tick.size(), 1u);
  EXPECT_EQ((*tick[0])["opacity"].asNumber(), 254);
  EXPECT_NEAR((*tick[0])["pos"][0].asNumber(), boxes[0].x, 1e-3);
  EXPECT_NEAR((*tick[0])["scale"][0].asNumber(), 1, 1e-6);
  const JsonValue* particles =
      testing_support::findNode(*dumps[0], "file", "Character_Select.plist");
  ASSERT_NE(particles, nullptr);
  EXPECT_TRUE((*particles)["active"].asBool());
  EXPECT_NEAR((*particles)["pos"][0].asNumber(), boxes[0].x, 1e-3);
  EXPECT_NEAR((*particles)["pos"][1].asNumber(), boxes[0].y, 1e-3);
}

// After the right answer any box tap only stops what is being said.
TEST(GuessObject, TapsAfterTheRightAnswerOnlyStopTheSound) {
  const std::vector<Box> boxes = surveyBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  // The word starts 0.3 s after the right tap; the gate opens after 1 s.
  const RunResult run = runGuess(std::string(kOpened) + tapOn(boxes[0]) + "wait 1.1\n" +
                                 tapOn(boxes[0]) + "wait 0.6\n" + tapOn(boxes[1]) + "wait 0.6\n" +
                                 tapOn(boxes[2]) + "wait 0.6\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto ticks = effectsOf(run, "right tick.mp3");
  ASSERT_EQ(ticks.size(), 1u);
  const double tap = timeOf(ticks[0]);
  const auto words = audioAfter(run, "effect", tap + 0.2);
  ASSERT_EQ(words.size(), 2u);  // the celebration sound and the word, nothing after
  const auto stops = audioAfter(run, "stop", tap + 0.5);
  ASSERT_EQ(stops.size(), 3u);
  for (const JsonValue* stop : stops) {
    EXPECT_EQ((*stop)["id"].asNumber(), (*words[1])["id"].asNumber());
  }
  for (const JsonValue* mark : nodesWithImage(*run.lastDump(), "p6_wrong_tick.png")) {
    EXPECT_EQ((*mark)["opacity"].asNumber(), 255);
    EXPECT_EQ((*mark)["scale"][0].asNumber(), 0);
  }
  EXPECT_EQ(storeSets(run).size(), 1u);
}

// The record is written once and which_level stays at 4.
TEST(GuessObject, CompletionLeavesWhichLevelAlone) {
  const std::vector<Box> boxes = surveyBoxes(3);
  ASSERT_EQ(boxes.size(), 3u);
  platform::headless::HeadlessOptions options;
  options.startTime = kDefaultStart;
  const RunResult run = testing_support::runInProcess(
      std::string(kOpened) + tapOn(boxes[0]) + "wait 2\n",
      AppDelegate::StartScreen{"phase_4_guess_objects", 3, 4, {}}, options);
  ASSERT_EQ(run.exitStatus, 0);
  const auto sets = storeSets(run);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ((*sets[0])["key"].asString(), "levels34");
  EXPECT_EQ(which_level, 4);
}

// Leaving as soon as the gate reopens after the right answer, before the
// record is due: the old screen's actions run on through the flip, so the
// record is still written once.
TEST(GuessObject, LeavingRightAfterTheAnswerKeepsTheRecord) {
  const std::vector<Box> boxes = surveyBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  for (const std::string& leave : {std::string("tap ") + kHome, std::string("key back")}) {
    const RunResult run =
        runGuess(std::string(kOpened) + tapOn(boxes[0]) + "wait 1.02\n" + leave + "\nwait 1.5\n");
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    const auto transitions = run.ofKind("transition");
    ASSERT_EQ(transitions.size(), 1u) << leave;
    const auto sets = storeSets(run);
    ASSERT_EQ(sets.size(), 1u) << leave;
    EXPECT_GT(timeOf(sets[0]), timeOf(transitions[0])) << leave;
    EXPECT_EQ((*sets[0])["key"].asString(), "levels54");
  }
}

// --- Timing of taps -----------------------------------------------------

struct LetterThenBoxCase {
  const char* name;
  double delay;  // from the letter tap to the box tap
  bool accepted;
};

void PrintTo(const LetterThenBoxCase& c, std::ostream* os) { *os << c.name; }

class GuessObjectLetterThenBox : public ::testing::TestWithParam<LetterThenBoxCase> {};

// The letter tap closes the gate for 0.55 s; the letter pops for 1.4 s but
// does not hold the boxes.
TEST_P(GuessObjectLetterThenBox, ABoxTapCountsOnceTheGateReopens) {
  const LetterThenBoxCase& c = GetParam();
  const std::vector<Box> boxes = surveyBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  const RunResult run =
      runGuess(std::string(kOpened) + "tap " + kLetter + "\nwait " +
               std::to_string(c.delay - kFrame) + "\ndump\n" + tapOn(boxes[1]) + "wait 0.5\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto names = effectsOf(run, "p2_alphabate_5.mp3");
  ASSERT_EQ(names.size(), 2u);  // the show's and the tap's
  EXPECT_EQ(effectsOf(run, "tap button.mp3").size(), 1u);
  const auto letter = nodesWithImage(*run.lastDump(), "p4_alpha_main_5.png");
  EXPECT_EQ((*letter[0])["actions"].asNumber(), 1) << "the letter is still popping";

  const auto wrongs = effectsOf(run, "wrong tap.mp3");
  EXPECT_EQ(wrongs.size(), c.accepted ? 1u : 0u);
  if (!c.accepted) return;
  EXPECT_NEAR(timeOf(wrongs[0]) - timeOf(names[1]), c.delay, kFrame + 1e-6);
  // The box tap stops the name spoken from the letter tap.
  const auto stops = audioAfter(run, "stop", timeOf(names[1]));
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ((*stops[0])["id"].asNumber(), (*names[1])["id"].asNumber());
}

INSTANTIATE_TEST_SUITE_P(Delays, GuessObjectLetterThenBox,
                         ::testing::Values(LetterThenBoxCase{"GateClosed", 0.5, false},
                                           LetterThenBoxCase{"JustAfterTheGate", 0.6, true},
                                           LetterThenBoxCase{"LetterStillPopping", 1.3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Leaving ------------------------------------------------------------

TEST(GuessObject, BackKeyLeavesWithAHalfSecondFlipAndLocksItself) {
  const RunResult run = runGuess(std::string(kOpened) + "key 7\ndump\nkey back\ndump\n" +
                                 "key back\nwait 0.2\nkey back\nwait 1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "flip_y");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 0.5);
  const JsonValue* shown = sceneShown(run, "Level_screen");
  EXPECT_NEAR(timeOf(shown), timeOf(transitions[0]) + 0.5, 1e-6);
  // Another key leaves the gate open; the back key closes it for 1 s.
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ((*nodesWithImage(*dumps[0], "p4_bg.png")[0])["actions"].asNumber(), 0);
  EXPECT_EQ((*nodesWithImage(*dumps[1], "p4_bg.png")[0])["actions"].asNumber(), 1);
}

}  // namespace
