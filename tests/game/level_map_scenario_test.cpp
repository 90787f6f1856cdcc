// The level map as a child meets it: the boards dropping in and rocking,
// the busy first seconds, level taps and their hit rectangles, the home
// control and the back key. Through the headless runner, with assertions
// on the trace and the node dump.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/level_selection_scenarios.h"
#include "tests/support/png_fixture.h"

namespace {

using namespace level_selection_test;

std::string levelImage(int i) { return "ls_level_" + std::to_string(i) + ".png"; }

// Resting places of the boards' hanging points, in the layer's units.
constexpr std::array<std::pair<double, double>, 5> kRest = {
    {{0, 0}, {335, 763}, {825, 763}, {238, 439}, {722, 439}}};

// The middle of each board as drawn, in the window, while at rest.
const std::string kBoardTaps[5] = {"", tapWorld(370, 585), tapWorld(762, 585), tapWorld(292, 250),
                                   tapWorld(680, 250)};
constexpr char kHomeControl[] = "tap 72 687\n";

// Which level a tap chose: the one whose pulse has begun (its scale is
// on its way down to 0.9); 0 if none.
int chosenLevel(const JsonValue& dump) {
  int chosen = 0;
  for (int i = 1; i <= 4; ++i) {
    if (node(dump, levelImage(i))["scale"][0].asNumber() < 1) chosen = chosen ? -1 : i;
  }
  return chosen;
}

TEST(LevelMap, BoardsDropInOneAfterAnotherAndThenRock) {
  const RunResult run = runScreen(
      "Level_screen", "dump\nwait 1.05\ndump\nwait 1.35\ndump\n" + std::string("wait 0.5\ndump\n"));
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 4u);
  for (int i = 1; i <= 4; ++i) {
    const double x = layerToWorldX(kRest[i].first), y = kRest[i].second;
    const double r = i <= 2 ? 0 : 20;
    const JsonValue& start = node(*dumps[0], levelImage(i));
    EXPECT_NEAR(start["pos"][0].asNumber(), x, 1e-3) << i;
    EXPECT_NEAR(start["pos"][1].asNumber(), y + 1024, 1e-3) << i;
    EXPECT_EQ(start["rotation"].asNumber(), r) << i;
    EXPECT_EQ(start["z"].asNumber(), 5);
    // At 1.05 s none has started to fall yet.
    EXPECT_NEAR(node(*dumps[1], levelImage(i))["pos"][1].asNumber(), y + 1024, 1e-3) << i;
    // At 2.4 s all have landed.
    EXPECT_NEAR(node(*dumps[2], levelImage(i))["pos"][1].asNumber(), y, 1e-3) << i;
    // Half a second later each is turning away from its rest angle.
    const double rotation = node(*dumps[3], levelImage(i))["rotation"].asNumber();
    EXPECT_LT(rotation, r - 1) << i;
    EXPECT_GE(rotation, r - 10) << i;
  }
}

TEST(LevelMap, TheFirstTwoAndAHalfSecondsIgnoreInput) {
  const RunResult run = runScreen("Level_screen", "wait 2.4\n" + kBoardTaps[2] + kHomeControl +
                                                      "key back\nwait 0.1\ndump\n" + kBoardTaps[2] +
                                                      "wait 0.1\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(chosenLevel(*dumps[0]), 0);
  EXPECT_TRUE(effectsOf(run, "Other button.mp3").empty());
  EXPECT_EQ(chosenLevel(*dumps[1]), 2);
  ASSERT_EQ(effectsOf(run, "tap button.mp3").size(), 1u);
  EXPECT_GT(timeOf(effectsOf(run, "tap button.mp3")[0]), 2.5);
}

// Tapping level 3 stops level 1's rocking, whichever level is tapped, while
// level 3 rocks on through its pulse. 0.6 s after the tap the picker
// slides in, at that level.
TEST(LevelMap, ATapOnLevel3StopsLevel1AndOpensThePicker) {
  const RunResult run =
      runScreen("Level_screen", "wait 2.6\ndump\n" + kBoardTaps[3] + "dump\nwait 1.8\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_LT(node(*dumps[0], levelImage(1))["rotation"].asNumber(), -1);  // mid-rock
  const JsonValue& level1 = node(*dumps[1], levelImage(1));
  EXPECT_EQ(level1["rotation"].asNumber(), 0);
  EXPECT_EQ(level1["actions"].asNumber(), 0);
  const JsonValue& level3 = node(*dumps[1], levelImage(3));
  EXPECT_EQ(level3["actions"].asNumber(), 2);
  EXPECT_NE(level3["rotation"].asNumber(), node(*dumps[0], levelImage(3))["rotation"].asNumber());
  EXPECT_EQ(chosenLevel(*dumps[1]), 3);
  // The celebration bursts 140 below the tapped level's hanging point.
  const JsonValue* burst = testing_support::findNode(*dumps[1], "file", "trainEndParticles.plist");
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE((*burst)["active"].asBool());
  EXPECT_NEAR((*burst)["pos"][0].asNumber(), level3["pos"][0].asNumber(), 1e-3);
  EXPECT_NEAR((*burst)["pos"][1].asNumber(), level3["pos"][1].asNumber() - 140, 1e-3);

  const auto taps = effectsOf(run, "tap button.mp3");
  ASSERT_EQ(taps.size(), 1u);
  const auto bursts = effectsOf(run, "particle 1.mp3");
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(timeOf(bursts[0]), timeOf(taps[0]), 1e-6);
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "slide_in_r");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 1);
  EXPECT_NEAR(timeOf(transitions[0]), timeOf(taps[0]) + 0.6, 1e-6);
  EXPECT_NEAR(timeOf(sceneShown(run, "sublevel_screen")), timeOf(taps[0]) + 1.6, kOneFrame);
  EXPECT_EQ((*dumps[2])["scene"].asString(), "sublevel_screen");
}

TEST(LevelMap, TwoQuickTapsOnALevelStartOnePicker) {
  const RunResult run =
      runScreen("Level_screen", "wait 3\n" + kBoardTaps[2] + "wait 0.3\n" + kBoardTaps[2] +
                                    "wait 0.1\n" + kBoardTaps[1] + "wait 3\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(effectsOf(run, "tap button.mp3").size(), 1u);
  EXPECT_EQ(run.ofKind("transition").size(), 1u);
  EXPECT_EQ(run.ofKind("scene").size(), 2u);
}

// Hit rectangles: a level answers a touch from 200 units left of its
// board's middle to 200 right, and from 50 below the bottom of its picture
// to 350 above it. Boxes are read from a dump at rest (all four boards hang
// still from 5.4 s to at least 9.1 s).
class LevelMapHits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const RunResult run = runScreen("Level_screen", "wait 6\ndump\n");
    ASSERT_NE(run.lastDump(), nullptr);
    for (int i = 1; i <= 4; ++i) {
      const JsonValue& box = node(*run.lastDump(), levelImage(i))["world_box"];
      middleX[i] = worldToLayerX(box[0].asNumber() + box[2].asNumber() / 2);
      bottom[i] = box[1].asNumber();
    }
  }
  static int levelChosenByTapAt(double layerX, double y) {
    const RunResult run = runScreen("Level_screen", "wait 6\n" + tapLayer(layerX, y) + "dump\n");
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    return run.lastDump() ? chosenLevel(*run.lastDump()) : -1;
  }
  static inline double middleX[5], bottom[5];
};

TEST_F(LevelMapHits, EachLevelAnswersInsideItsRectangleOnly) {
  constexpr double kIn = 3, kOut = 3;
  for (int i = 1; i <= 4; ++i) {
    struct Case {
      const char* where;
      double x, y;
      int expected;
    };
    const double x = middleX[i], y = bottom[i];
    const Case cases[] = {
        {"left edge", x - 200 + kIn, y + 100, i},
        {"past the left edge", x - 200 - kOut, y + 100, 0},
        {"right edge", x + 200 - kIn, y + 100, i},
        {"past the right edge", x + 200 + kOut, y + 100, 0},
        {"lower edge", x, y - 50 + kIn, i},
        {"below the lower edge", x, y - 50 - kOut, 0},
        {"upper edge", x, y + 350 - kIn, i},
        {"above the upper edge", x, y + 350 + kOut, 0},
    };
    for (const Case& c : cases) {
      // Outside one level's rectangle a tap may still lie in another's.
      const int chosen = levelChosenByTapAt(c.x, c.y);
      if (c.expected) {
        EXPECT_EQ(chosen, i) << "level " << i << ", " << c.where;
      } else {
        EXPECT_NE(chosen, i) << "level " << i << ", " << c.where;
      }
    }
  }
}

// The boards as drawn lie inside their rectangles, so a child's tap on the
// board itself is taken.
TEST_F(LevelMapHits, ATapOnEachBoardChoosesItsLevel) {
  for (int i = 1; i <= 4; ++i) {
    const RunResult run = runScreen("Level_screen", "wait 6\n" + kBoardTaps[i] + "dump\n");
    ASSERT_NE(run.lastDump(), nullptr);
    EXPECT_EQ(chosenLevel(*run.lastDump()), i) << "level " << i;
  }
}

// Where two levels' rectangles overlap the lower-numbered level is chosen.
// The game's boards never overlap, so this uses tall fixture pictures.
TEST(LevelMapOverlap, TheLowerNumberedLevelIsChosen) {
  const std::string assets = testing_support::makeTempDir();
  using testing_support::writeSolidPng;
  ASSERT_TRUE(writeSolidPng(assets + "/ls_level_1.png", 300, 600, 0xFF3366FF));
  for (int i = 2; i <= 4; ++i) {
    ASSERT_TRUE(writeSolidPng(assets + "/" + levelImage(i), 100, 100, 0xFF66CC33));
  }
  RunOptions options;
  options.args = {"--screen", "Level_screen", "--assets", assets};
  // Level 1 reaches down to 163, so its rectangle spans 113 to 513; level
  // 3's picture bottom lies near 330.
  const RunResult layout = testing_support::runGame("wait 6\ndump\n", options);
  ASSERT_NE(layout.lastDump(), nullptr);
  const JsonValue& box3 = node(*layout.lastDump(), levelImage(3))["world_box"];
  const double x3 = worldToLayerX(box3[0].asNumber() + box3[2].asNumber() / 2);
  const double y3 = box3[1].asNumber();
  ASSERT_LT(y3 + 100, 513.0);
  const RunResult run =
      testing_support::runGame("wait 6\n" + tapLayer(x3, y3 + 100) + "dump\n", options);
  ASSERT_NE(run.lastDump(), nullptr);
  EXPECT_EQ(chosenLevel(*run.lastDump()), 1);
  std::filesystem::remove_all(assets);
}

// The home control leaves for the home screen; from the tap until the flip
// has ended, no touch or key reaches any screen.
TEST(LevelMap, TheHomeControlLeavesForTheHomeScreenWithInputOff) {
  const RunResult run = runScreen(
      "Level_screen", std::string("wait 2.6\n") + kHomeControl + "wait 0.3\n" + kBoardTaps[1] +
                          "key back\nwait 0.5\n" + kHomeControl + "wait 0.5\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  expectLeftThroughControl(run, "flip_x", "Main_screen");
}

TEST(LevelMap, TheBackKeyLeavesForTheHomeScreenOnce) {
  const RunResult run = runScreen(
      "Level_screen", "wait 2.4\nkey back\nwait 0.2\nkey 7\nkey back\nkey back\nwait 1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "flip_x");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 0.5);
  EXPECT_GT(timeOf(transitions[0]), 2.5);
  EXPECT_NEAR(timeOf(sceneShown(run, "Main_screen")), timeOf(transitions[0]) + 0.5, 1e-6);
}

// Every way back from the activities in this build ends on the level map,
// once each activity's own opening gate is over.
TEST(LevelMap, ActivitiesHomeControlAndBackKeyReachTheMap) {
  struct Case {
    const char* activity;
    const char* level;
    const char* gateOver;  // a wait past the activity's gate
  };
  for (const Case c :
       {Case{"phase_1_tracing", "1", "wait 1.2\n"}, Case{"Phase_3_findLetter", "3", "wait 3\n"}}) {
    for (const char* leave : {"tap 64 701\n", "key back\n"}) {
      RunOptions options;
      options.args = {"--screen", c.activity, "--letter", "3", "--level", c.level};
      const RunResult run =
          testing_support::runGame(std::string(c.gateOver) + leave + "wait 1.2\ndump\n", options);
      ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
      ASSERT_NE(run.lastDump(), nullptr);
      EXPECT_EQ((*run.lastDump())["scene"].asString(), "Level_screen")
          << c.activity << " " << leave;
      EXPECT_EQ(node(*run.lastDump(), "ls_bg.png")["type"].asString(), "Sprite") << c.activity;
    }
  }
}

}  // namespace
