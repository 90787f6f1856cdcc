// The picture-words screen as a child plays it: what each tap does, when
// taps are ignored, the spoken words, completion and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "shell/globals.h"
#include "tests/game/picture_words_test_support.h"
#include "tests/support/in_process_run.h"

namespace {

using namespace picture_words_test;
using testing_support::findNode;

constexpr char kLetterName[] = "p2_alphabate_1.mp3";
constexpr char kClick[] = "Other button.mp3";

// At the scenarios' start time every box stands in the slot of its own
// number (checked by the first test below).
Point slotCentre(int slot) { return {worldX(kSlotX[slot]), kSlotY}; }
Point box(int n) { return slotCentre(n); }

// Effects of a file played from `from` on (before that, only the opening show).
std::vector<double> timesAfter(const RunResult& run, const std::string& file, double from) {
  std::vector<double> times;
  for (const JsonValue* e : effectsOf(run, file)) {
    if (timeOf(e) >= from - 1e-9) times.push_back(timeOf(e));
  }
  return times;
}

std::vector<double> wordTimesAfter(const RunResult& run, int boxNumber, double from) {
  return timesAfter(run, objectWord(1, boxNumber), from);
}

TEST(PictureWordsPlay, AtTheScenariosStartTimeEveryBoxStandsInItsOwnSlot) {
  const RunResult run = runWords(Script().at(6).dump().text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(slotOf(*run.lastDump(), 1, n), n);
}

// --- The touch gate ------------------------------------------------------

TEST(PictureWordsPlay, EveryTouchAndTheBackKeyAreIgnoredForTheFirstFiveSeconds) {
  Script script;
  for (double t : {0.5, 2.0, 3.5, 4.8}) {
    script.at(t).tap(kHome).tap(kLetter).tap(box(1)).tap(box(2)).tap(box(3)).tap(kNext);
    script.key("back");
  }
  script.at(5.5).dump();
  const RunResult run = runWords(script.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(run.ofKind("transition").empty());
  EXPECT_TRUE(run.ofKind("input").empty());
  EXPECT_TRUE(effectsOf(run, kClick).empty());
  EXPECT_TRUE(effectsOf(run, "tap button.mp3").empty());
  EXPECT_EQ(effectsOf(run, kLetterName).size(), 1u);  // the opening's only
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(effectsOf(run, objectWord(1, n)).size(), 1u);
  const JsonValue* home = findNode(*run.lastDump(), "image", "common_menu.png");
  EXPECT_NEAR((*home)["scale"][0].asNumber(), 1, 1e-6);  // no press pulse

  // Just after five seconds the back key works.
  const RunResult later = runWords(Script().at(5.05).key("back").at(6).text());
  ASSERT_EQ(later.ofKind("transition").size(), 1u);
}

struct GateCase {
  const char* name;
  bool letterFirst;  // else a box
  double after;      // seconds until the home tap
  bool leaves;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class PictureWordsTapGate : public ::testing::TestWithParam<GateCase> {};

// A letter tap closes the gate for 0.55 s, a box tap for 0.5 s.
TEST_P(PictureWordsTapGate, HomeAnswersOnlyOnceTheTapsGateHasOpened) {
  const GateCase& c = GetParam();
  const RunResult run = runWords(Script()
                                     .at(5.5)
                                     .tap(c.letterFirst ? kLetter : box(2))
                                     .at(5.5 + c.after)
                                     .tap(kHome)
                                     .at(7.5)
                                     .text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(run.ofKind("transition").size(), c.leaves ? 1u : 0u);
  EXPECT_EQ(effectsOf(run, kClick).size(), c.leaves ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureWordsTapGate,
                         ::testing::Values(GateCase{"LetterThenHalfASecond", true, 0.5, false},
                                           GateCase{"LetterThenSixTenths", true, 0.6, true},
                                           GateCase{"BoxThenFourTenths", false, 0.45, false},
                                           GateCase{"BoxThenSixTenths", false, 0.6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Boxes -----------------------------------------------------------------

// The box number, not the slot, decides the word: object n sits in box n
// wherever the shuffle put it.
TEST(PictureWordsPlay, EachBoxSpeaksItsOwnObjectWhereverItStands) {
  bool boxTwoMoved = false;
  for (int offset : {0, 1, 2, 3, 4, 6}) {
    const std::time_t start = kDefaultStart + offset;
    const RunResult layout = runWords(Script().at(5.2).dump().text(), start);
    ASSERT_EQ(layout.exitStatus, 0) << layout.errorOutput;
    const JsonValue& dump = *layout.lastDump();
    boxTwoMoved = boxTwoMoved || slotOf(dump, 1, 2) != 2;

    // Tap the slots left to right; each speaks the word of the box standing there.
    const RunResult run = runWords(Script()
                                       .at(5.5)
                                       .tap(slotCentre(1))
                                       .at(6.6)
                                       .tap(slotCentre(2))
                                       .at(7.7)
                                       .tap(slotCentre(3))
                                       .at(8)
                                       .text(),
                                   start);
    const double tapTimes[] = {5.5, 6.6, 7.7};
    for (int n = 1; n <= 3; ++n) {
      expectTimes(wordTimesAfter(run, n, 5), {tapTimes[slotOf(dump, 1, n) - 1]},
                  "start +" + std::to_string(offset) + ", box " + std::to_string(n));
    }
  }
  EXPECT_TRUE(boxTwoMoved);
}

struct HitCase {
  const char* name;
  double dx, dy;  // from the box's centre, in the screen layer's units
  bool hits;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class PictureWordsHitSquare : public ::testing::TestWithParam<HitCase> {};

// A touch hits a box from 100 left of its centre to 200 right of it, and
// from 100 below to 200 above.
TEST_P(PictureWordsHitSquare, ATouchHitsTheBoxOnlyWithinItsSquare) {
  const HitCase& c = GetParam();
  const Point centre = box(2);
  const Point touch{worldX(layerX(centre.x) + c.dx), centre.y + c.dy};
  const RunResult run = runWords(Script().at(5.5).tap(touch).at(6).text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(wordTimesAfter(run, 2, 5).size(), c.hits ? 1u : 0u);
  for (int other : {1, 3}) EXPECT_TRUE(wordTimesAfter(run, other, 5).empty());

  // The touch's end is logged in the layer's own coordinates.
  char expected[64];
  std::snprintf(expected, sizeof expected, "Vec2(POSITION_X*%2.0f, POSITION_Y*%2.0f)",
                kSlotX[2] + c.dx, kSlotY + c.dy);
  const auto lines = run.logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, PictureWordsHitSquare,
    ::testing::Values(HitCase{"Centre", 0, 0, true}, HitCase{"RightAndAbove150", 150, 150, true},
                      HitCase{"Left99", -99, 0, true}, HitCase{"Left101", -101, 0, false},
                      HitCase{"Right199", 199, 0, true}, HitCase{"Right201", 201, 0, false},
                      HitCase{"Below99", 0, -99, true}, HitCase{"Below101", 0, -101, false},
                      HitCase{"Above199", 0, 199, true}, HitCase{"Above201", 0, 201, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureWordsPlay, ABoxTapSquashesTheBoxSpinsItsObjectAndSpeaksItsWord) {
  const RunResult run =
      runWords(Script().at(5.5).tap(box(3)).at(5.75).dump().at(6.6).dump().text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  expectTimes(wordTimesAfter(run, 3, 5), {5.5}, "word");
  const auto dumps = run.ofKind("dump");
  const JsonValue& squashed = *giftBox(*dumps[0], 1, 3);
  EXPECT_LT(squashed["scale"][0].asNumber(), 0.9);
  const JsonValue& spinning = *findNode(*dumps[0], "image", objectPicture(1, 3));
  EXPECT_GT(spinning["rotation"].asNumber(), 90);
  EXPECT_EQ(spinning["actions"].asNumber(), 1);

  const JsonValue& settled = *giftBox(*dumps[1], 1, 3);
  EXPECT_NEAR(settled["scale"][0].asNumber(), 1, 1e-6);
  EXPECT_EQ(settled["actions"].asNumber(), 0);
  const JsonValue& turned = *findNode(*dumps[1], "image", objectPicture(1, 3));
  EXPECT_NEAR(turned["rotation"].asNumber(), 360, 1e-3);
}

// A box stays busy for 1 s after its tap, and every box while the letter
// pops (1 s after a letter tap); the gate itself opens sooner.
TEST(PictureWordsPlay, BusyBoxesAndAPoppingLetterIgnoreBoxTaps) {
  const RunResult run = runWords(Script()
                                     .at(5.5)
                                     .tap(box(1))
                                     .at(6.1)
                                     .tap(box(1))  // still squashing
                                     .tap(box(2))  // another box answers
                                     .at(7.2)
                                     .tap(box(1))  // settled again
                                     .at(8.3)
                                     .tap(kLetter)
                                     .at(8.9)
                                     .tap(box(3))  // the letter still pops
                                     .at(9.4)
                                     .tap(box(3))
                                     .at(10)
                                     .text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  expectTimes(wordTimesAfter(run, 1, 5), {5.5, 7.2}, "box 1");
  expectTimes(wordTimesAfter(run, 2, 5), {6.1 + kFrame}, "box 2");
  expectTimes(wordTimesAfter(run, 3, 5), {9.4}, "box 3");
}

// --- The letter --------------------------------------------------------------

TEST(PictureWordsPlay, ALetterTapPopsTheLetterAndSpeaksItsName) {
  const RunResult run = runWords(Script()
                                     .at(5.5)
                                     .tap(kLetter)
                                     .at(5.65)
                                     .dump()
                                     .at(6.1)
                                     .tap(kLetter)
                                     .at(6.6)
                                     .tap(kLetter)
                                     .at(7)
                                     .dump()
                                     .text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  // The second tap finds the letter still busy.
  expectTimes(timesAfter(run, kLetterName, 5), {5.5, 6.6}, "letter name");
  expectTimes(timesAfter(run, "tap button.mp3", 5), {5.5, 6.6}, "tap sound");
  const auto dumps = run.ofKind("dump");
  const JsonValue& popping = *findNode(*dumps[0], "image", "p2_alpha_round_1.png");
  EXPECT_LT(popping["scale"][0].asNumber(), 0.2);
  EXPECT_EQ(popping["actions"].asNumber(), 1);
  const JsonValue& after = *findNode(*dumps[1], "image", "p2_alpha_round_1.png");
  EXPECT_GT(after["scale"][0].asNumber(), 0.95);
  EXPECT_TRUE(storeSets(run).empty());
}

// --- The voice ------------------------------------------------------------------

// The id of the effect with this file played at time t.
double idOf(const RunResult& run, const std::string& file, double t) {
  for (const JsonValue* e : effectsOf(run, file)) {
    if (std::abs(timeOf(e) - t) < kTraceTime) return (*e)["id"].asNumber();
  }
  return -1;
}

bool stoppedAt(const RunResult& run, double id, double t) {
  for (const JsonValue* e : stops(run)) {
    if ((*e)["id"].asNumber() == id && std::abs(timeOf(e) - t) < kTraceTime) return true;
  }
  return false;
}

TEST(PictureWordsPlay, EachTapStopsTheVoiceOfTheTapBeforeButNeverTheOpeningSounds) {
  const RunResult run = runWords(Script()
                                     .at(5.5)
                                     .tap(box(2))
                                     .at(6.6)
                                     .tap(kLetter)
                                     .at(7.7)
                                     .tap(box(1))
                                     .at(8.8)
                                     .tap(box(3))
                                     .at(10)
                                     .text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(stoppedAt(run, idOf(run, objectWord(1, 2), 5.5), 6.6));  // the letter stops a word
  EXPECT_TRUE(stoppedAt(run, idOf(run, kLetterName, 6.6), 7.7));       // a box stops the name
  EXPECT_TRUE(stoppedAt(run, idOf(run, objectWord(1, 1), 7.7), 8.8));  // and a word

  std::set<double> openingIds;
  for (const JsonValue* e : run.ofKind("audio")) {
    if ((*e)["op"].asString() == "effect" && timeOf(e) < 5)
      openingIds.insert((*e)["id"].asNumber());
  }
  for (const JsonValue* e : stops(run)) {
    if (timeOf(e) < 5) continue;
    EXPECT_EQ(openingIds.count((*e)["id"].asNumber()), 0u) << e->text();
  }
}

// --- Completion ---------------------------------------------------------------

struct CompletionCase {
  const char* name;
  std::vector<int> boxes;  // tapped in turn, 1.1 s apart from 5.5 s
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

class PictureWordsCompletion : public ::testing::TestWithParam<CompletionCase> {};

// Three box taps complete the visit, whichever boxes: the record is written
// once and which_level is raised once; a fourth tap still speaks.
TEST_P(PictureWordsCompletion, TheThirdBoxTapCompletesOnce) {
  const CompletionCase& c = GetParam();
  Script script;
  double t = 5.5;
  for (int n : c.boxes) {
    script.at(t).tap(box(n));
    t += 1.1;
  }
  script.at(t + 1).dump();
  AppDelegate::StartScreen start;
  start.name = "phase_2_words";
  start.letter = 1;
  start.level = 2;
  const RunResult run = testing_support::runInProcess(script.text(), start);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  const auto sets = storeSets(run);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ((*sets[0])["key"].asString(), "levels12");
  EXPECT_EQ((*sets[0])["value"].asNumber(), 2);
  EXPECT_NEAR(timeOf(sets[0]), 5.5 + 2 * 1.1, kTraceTime);
  EXPECT_EQ(run.ofKind("store").size(), 2u);  // the set and its flush
  EXPECT_EQ(which_level, 3);

  // Every box tap spoke, the fourth too.
  size_t words = 0;
  for (int n = 1; n <= 3; ++n) words += wordTimesAfter(run, n, 5).size();
  EXPECT_EQ(words, c.boxes.size());

  const JsonValue* next = findNode(*run.lastDump(), "image", "common_next.png");
  EXPECT_EQ((*next)["opacity"].asNumber(), 255);
  EXPECT_EQ((*next)["actions"].asNumber(), 1);  // the pulse
}

INSTANTIATE_TEST_SUITE_P(Taps, PictureWordsCompletion,
                         ::testing::Values(CompletionCase{"OneBoxThreeTimes", {2, 2, 2}},
                                           CompletionCase{"ThreeBoxes", {3, 1, 2}},
                                           CompletionCase{"AFourthTapWritesNothing", {1, 1, 1, 1}},
                                           CompletionCase{"FiveTapsOnAllBoxes", {1, 2, 3, 2, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureWordsPlay, TwoBoxTapsAndLetterTapsDoNotComplete) {
  const RunResult run = runWords(Script()
                                     .at(5.5)
                                     .tap(box(1))
                                     .at(6.6)
                                     .tap(kLetter)
                                     .at(7.7)
                                     .tap(box(2))
                                     .at(8.8)
                                     .tap(kLetter)
                                     .at(10)
                                     .dump()
                                     .text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(run.ofKind("store").empty());
  const JsonValue* next = findNode(*run.lastDump(), "image", "common_next.png");
  EXPECT_EQ((*next)["opacity"].asNumber(), 0);
  EXPECT_EQ((*next)["actions"].asNumber(), 0);
}

// --- Leaving ------------------------------------------------------------------------

TEST(PictureWordsPlay, TheBackKeyLeavesWithAHalfSecondFlipUnlessTheGateIsClosed) {
  const RunResult run =
      runWords(Script().at(5.5).key("7").tap(box(1)).key("back").at(6.2).key("back").at(7).text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_NEAR(timeOf(transitions[0]), 6.2, kTraceTime);
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 0.5);
  // Only the transition switches input, off and on again.
  const auto inputs = run.ofKind("input");
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_NEAR(timeOf(inputs[0]), 6.2, kTraceTime);
  EXPECT_NEAR(timeOf(sceneShown(run, "Level_screen")), 6.7, kTraceTime);
  EXPECT_TRUE(effectsOf(run, kClick).empty());
}

}  // namespace
