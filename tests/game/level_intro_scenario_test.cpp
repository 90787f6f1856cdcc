// The level intro as a child meets it: it cannot be skipped, asks for its
// ads, shows its dots in turn and moves on to the level map by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/frame_script.h"
#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace {

using testing_support::JsonValue;
using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::timeOf;

// Starts the program directly on the intro, so trace time 0 is the intro's creation and the times
// checked below need no offset.
RunResult runIntro(const std::string& script) {
  RunOptions options;
  options.args = {"--screen", "SplashScreenForLevel"};
  return runGame(script, options);
}

// One row of the parameterised test: the input to play and the number of touches the screen should
// log for it.
struct InputCase {
  const char* name;
  const char* script;  // ends by 4.9 s
  // Counts one line per touch, not per movement: three taps give 3, two drags give 2, and keys
  // give 0.
  int touchLogLines;
};

class IntroInput : public ::testing::TestWithParam<InputCase> {};

// The level map arrives 5 s after creation through a 1 s fade, whatever
// the child does meanwhile.
TEST_P(IntroInput, TheLevelMapArrivesFiveSecondsAfterCreation) {
  const InputCase& c = GetParam();
  // The added wait carries the run past the end of the fade at 6 s: a script ending at 4.8 s stops
  // at 7.8 s. A much shorter wait would lose the second scene event.
  const RunResult run = runIntro(std::string(c.script) + "wait 3\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  const auto transitions = run.ofKind("transition");
  // Exactly one transition means no tap or key started another. The fatal check also guards the
  // indexing below.
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "fade");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 1);
  EXPECT_NEAR(timeOf(transitions[0]), 5.0, 1e-6);

  const auto scenes = run.ofKind("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ((*scenes[0])["name"].asString(), "SplashScreenForLevel");
  EXPECT_NEAR(timeOf(scenes[0]), 0, 1e-6);
  EXPECT_EQ((*scenes[1])["name"].asString(), "Level_screen");
  // The new scene is reported when the fade ends, 5 + 1 = 6 s, with some slack for the frame on
  // which it lands.
  EXPECT_NEAR(timeOf(scenes[1]), 6.0, 0.02);

  const auto lines = run.logLines();
  // Touches are recognised by the literal start of their log line, so changing that log text makes
  // this count 0.
  const long touchLines = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Vec2(POSITION_X*");
  });
  EXPECT_EQ(touchLines, c.touchLogLines);
  EXPECT_EQ(run.ofKind("ads").size(), 3u) << "input asks for no ads";
  EXPECT_TRUE(run.ofKind("host").empty());
}

// The rows put input at the start, in the middle and, in the last one, at 4.8 s, just before the
// map is due. One tap uses 640 181, the middle dot's position.
INSTANTIATE_TEST_SUITE_P(
    WhateverIsTapped, IntroInput,
    ::testing::Values(
        InputCase{"Nothing", "wait 4.9\n", 0},
        InputCase{"Taps", "tap 512 384\nwait 0.9\ntap 640 181\nwait 1\ntap 10 10\nwait 2.9\n", 3},
        InputCase{"BackKey", "key back\nwait 1\nkey back\nkey back\nwait 3.8\nkey back\n", 0},
        InputCase{"OtherKeys", "key 66\nwait 2\nkey 13\nwait 2.9\n", 0},
        InputCase{"Drags", "drag 10 10 1000 700 2\ndrag 600 181 700 181 2\nwait 0.9\n", 2},
        InputCase{"TapsAndBackAtTheLastMoment",
                  "wait 4.8\ntap 512 384\nkey back\ntap 512 384\nkey back\n", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelIntro, RequestsTheBannerTwiceThenAFullScreenAdAtOneSecond) {
  const RunResult run = runIntro("tap 512 384\nwait 2\nkey back\nwait 5\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  std::vector<std::string> ads;
  for (const JsonValue* e : run.ofKind("ads")) ads.push_back(e->text());
  // Whole events are compared as text, so order, count, exact times and the difference between
  // placement null and 0 all matter. The run lasts 7 s, past the map's arrival at 6 s, so an ad
  // requested there in that time would fail the test too.
  const std::vector<std::string> expected = {
      JsonValue::parse(R"({"t":0,"ev":"ads","op":"show_banner","placement":null})")->text(),
      JsonValue::parse(R"({"t":0,"ev":"ads","op":"show_banner","placement":0})")->text(),
      JsonValue::parse(R"({"t":1,"ev":"ads","op":"show_fullscreen"})")->text(),
  };
  EXPECT_EQ(ads, expected);
}

// The three dots (left to right) at a dump.
std::vector<bool> dotsShown(const JsonValue& dump) {
  std::vector<std::pair<double, bool>> dots;
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node["image"].asString() == "Dot.png") {
      dots.emplace_back(node["pos"][0].asNumber(), node["visible"].asBool());
    }
  }
  // Sorting by x gives left to right whatever order the dump lists the nodes in. Hidden dots must
  // still be in the dump, since a missing one shortens the result.
  std::sort(dots.begin(), dots.end());
  std::vector<bool> shown;
  for (const auto& dot : dots) shown.push_back(dot.second);
  return shown;
}

// Each 2.1 s cycle shows the dots one by one at 0.3, 0.6 and 0.9 s and
// hides all three at its end.
TEST(LevelIntro, TheDotsAppearOneByOneAndVanishTogetherEachCycle) {
  struct Moment {
    double t;
    std::vector<bool> shown;
  };
  // Each moment keeps at least 0.05 s from a switch, and all come before the fade at 5 s. Later
  // cycles add 2.1 s: 2.45 is 0.35 s into the second, so one dot shows, and 4.25 is 0.05 s into
  // the third, so none does.
  const Moment moments[] = {
      {0.2, {false, false, false}}, {0.45, {true, false, false}}, {0.75, {true, true, false}},
      {1.05, {true, true, true}},   {2.0, {true, true, true}},    {2.15, {false, false, false}},
      {2.45, {true, false, false}}, {3.05, {true, true, true}},   {4.25, {false, false, false}},
      {4.55, {true, false, false}},
  };
  const RunResult run = runIntro(testing_support::dumpAtEachTime(moments));
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), std::size(moments));
  for (size_t i = 0; i < dumps.size(); ++i) {
    EXPECT_EQ(dotsShown(*dumps[i]), moments[i].shown) << "at " << moments[i].t << " s";
  }
}

TEST(LevelIntro, ThePictureFillsTheWindowAndTheDotsSitInItsPill) {
  const RunResult run = runIntro("wait 1.2\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const JsonValue* dump = run.lastDump();
  ASSERT_NE(dump, nullptr);
  const JsonValue* picture = testing_support::findNode(*dump, "image", "Splash_ScreenLevel.png");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ((*picture)["z"].asNumber(), 1);
  // Left, bottom, width and height, in window units.
  const std::vector<double> box = {0, 0, 1024, 768};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR((*picture)["world_box"][i].asNumber(), box[i], 0.5);

  std::vector<std::pair<double, double>> dots;
  for (const JsonValue& node : (*dump)["nodes"].items()) {
    if (node["image"].asString() != "Dot.png") continue;
    EXPECT_EQ(node["z"].asNumber(), 5);
    dots.emplace_back(node["pos"][0].asNumber(), node["pos"][1].asNumber());
  }
  std::sort(dots.begin(), dots.end());
  // The positions are compared exactly, without tolerance: 35 units apart at one height.
  const std::vector<std::pair<double, double>> expected = {{605, 181}, {640, 181}, {675, 181}};
  EXPECT_EQ(dots, expected);
}

}  // namespace
