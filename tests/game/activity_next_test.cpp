// How every activity is left for the next one by its next control: hidden
// until the activity is complete, then faded in, it answers only once fully
// shown, and only once: a 1 s vertical flip with one click, the control
// marked as used, and the next activity's scene when the flip ends. One
// table over the four activities, each row with the play that completes it
// and when its control fades in.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/find_letter_fixture.h"
#include "tests/game/front_screens_fixture.h"
#include "tests/game/picture_words_test_support.h"
#include "tests/support/frame_script.h"
#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace {

using testing_support::effectsOf;
using testing_support::findNode;
using testing_support::FrameScript;
using testing_support::JsonValue;
using testing_support::kFrame;
using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::sceneShown;
using testing_support::timeOf;

// A stroke from inside the capital into the small letter: complete at the
// first move in the second letter.
void traceBothLetters(FrameScript& script) { script.then("drag 321 413 730 409 0.5"); }

// Three taps on box 1, 1.1 s apart (the boxes stand in their own slots).
void openThreeBoxes(FrameScript& script) {
  using namespace picture_words_test;
  const Point box1{worldX(kSlotX[1]), kSlotY};
  const double first = script.now();
  script.tap(box1).at(first + 1.1).tap(box1).at(first + 2.2).tap(box1);
}

// The three letters dropped onto the puzzle's targets, learnt from a run
// up to the moment the first letter has come down.
void solveTheLetterPuzzle(FrameScript& script) {
  const find_letter_testing::Puzzle puzzle = find_letter_testing::learnPuzzle("wait 2.6\n");
  script.then(find_letter_testing::dropInOrder(puzzle));
}

constexpr char kGuessStartTime[] = "1767225600";

// The right box (box 1, the first built), found in a run of its own.
void tapTheRightBox(FrameScript& script) {
  RunOptions options;
  options.args = {"--screen", "phase_4_guess_objects", "--letter",      "5",      "--level",
                  "4",        "--start-time",          kGuessStartTime, "--seed", "1"};
  const RunResult survey = runGame("wait 4.1\ndump\n", options);
  const JsonValue* dump = survey.lastDump();
  const JsonValue* rightBox = dump ? findNode(*dump, "image", "p7_box_1.png") : nullptr;
  ASSERT_NE(rightBox, nullptr) << survey.errorOutput;
  script.tap(front_screens::placeOf(*rightBox));
}

void expectOneRightTick(const RunResult& run) {
  EXPECT_EQ(effectsOf(run, "right tick.mp3").size(), 1u);
}

struct Activity {
  const char* name;
  std::vector<std::string> args;  // open it
  const char* next;               // "X Y" of its next control
  double gateOpen;                // when its controls first answer
  void (*complete)(FrameScript&);
  double fadeStarts, fadeEnds;  // the next control's, seconds after the start
  double answersAt;             // shown, and the activity's touch gate open
  const char* click;
  size_t playClicks;  // how often the play itself makes that click
  const char* nextScene;
  void (*extraCheck)(const RunResult&) = nullptr;
};

const Activity kActivities[] = {
    {"Tracing",
     {"--screen", "phase_1_tracing", "--letter", "1", "--level", "1"},
     "960 701",
     1.2,
     traceBothLetters,
     1.57,
     1.92,
     1.94,
     "Other button.mp3",
     0,
     "phase_2_words"},
    {"PictureWords",
     {"--screen", "phase_2_words", "--letter", "1", "--level", "2", "--start-time",
      std::to_string(picture_words_test::kBoxesInOwnSlots)},
     "962 701",
     5.5,
     openThreeBoxes,
     7.7,
     8.05,
     8.22,  // the last box tap holds every tap for 0.5 s
     "Other button.mp3",
     0,
     "Phase_3_findLetter"},
    {"FindLetter",
     {"--screen", "Phase_3_findLetter", "--letter", "1", "--level", "3"},
     "960 701",
     2.6,
     solveTheLetterPuzzle,
     6.8,
     7.15,
     7.82,  // the puzzle's end holds every tap for 1 s
     "tap button.mp3",
     3,  // one for each letter taken up
     "phase_4_guess_objects"},
    {"GuessObject",
     {"--screen", "phase_4_guess_objects", "--letter", "5", "--level", "4", "--start-time",
      kGuessStartTime, "--seed", "1"},
     "962 701",
     4.1,
     tapTheRightBox,
     5.2,
     5.55,
     5.57,
     "Other button.mp3",
     0,
     "Level_screen",
     expectOneRightTick},
};

void PrintTo(const Activity& a, std::ostream* os) { *os << a.name; }

class ActivityNext : public ::testing::TestWithParam<Activity> {};

// Taps before completion, just before the fade (unless the play has run
// past it), during the fade, just before it ends and just before the
// activity's gate lets it answer do nothing; the first tap once it is shown leaves, and nothing
// after it (another tap, the back key) does anything more.
TEST_P(ActivityNext, TheNextControlAnswersOnlyWhenFullyShownAndOnlyOnce) {
  const Activity& a = GetParam();
  FrameScript script;
  script.at(a.gateOpen).dump().tap(a.next);
  a.complete(script);
  if (HasFatalFailure()) return;
  script.at(a.fadeStarts - 0.1).tap(a.next);
  script.at((a.fadeStarts + a.fadeEnds) / 2).dump().tap(a.next);
  script.at(a.fadeEnds - 0.03).tap(a.next);
  script.at(a.answersAt - 0.03).tap(a.next);
  const double leaves = script.at(a.answersAt).now();
  script.tap(a.next).dump().tap(a.next).key("back").wait(1.2);

  RunOptions options;
  options.args = a.args;
  const RunResult run = runGame(script.text(), options);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 3u);
  const JsonValue* hidden = findNode(*dumps[0], "image", "common_next.png");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ((*hidden)["opacity"].asNumber(), 0) << "hidden until complete";
  const JsonValue* fading = findNode(*dumps[1], "image", "common_next.png");
  ASSERT_NE(fading, nullptr);
  EXPECT_GT((*fading)["opacity"].asNumber(), 0) << "fading in";
  EXPECT_LT((*fading)["opacity"].asNumber(), 255) << "fading in";

  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "flip_y");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 1);
  EXPECT_NEAR(timeOf(transitions[0]), leaves, kFrame / 2);
  const auto clicks = effectsOf(run, a.click);
  ASSERT_EQ(clicks.size(), a.playClicks + 1);
  EXPECT_NEAR(timeOf(clicks.back()), timeOf(transitions[0]), 1e-6);

  const JsonValue* used = findNode(*dumps[2], "image", "common_next.png");
  ASSERT_NE(used, nullptr);
  EXPECT_EQ((*used)["opacity"].asNumber(), 254) << "marked as used";

  EXPECT_NEAR(timeOf(sceneShown(run, a.nextScene)), timeOf(transitions[0]) + 1, 1e-6);
  if (std::string(a.nextScene) != "Level_screen") {
    EXPECT_EQ(sceneShown(run, "Level_screen"), nullptr) << "the back key did nothing";
  }
  if (a.extraCheck) a.extraCheck(run);
}

INSTANTIATE_TEST_SUITE_P(EveryActivity, ActivityNext, ::testing::ValuesIn(kActivities),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
