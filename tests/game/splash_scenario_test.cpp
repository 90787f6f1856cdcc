// The logo splash as a child meets it at launch: 2 s of logo, then the
// home screen, with nothing a touch or key can change.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/front_screens_fixture.h"

namespace {

using front_screens::kFrame;
using front_screens::sceneShown;
using front_screens::timeOf;
using testing_support::findNode;
using testing_support::JsonValue;
using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::RunResult;

TEST(Splash, TheLogoStandsInTheMiddleThenTheHomeScreenReplacesItAt2s) {
  struct Case {
    const char* window;
    double x, y;
  };
  for (const Case c : {Case{"1024x768", 512, 384}, Case{"768x1024", 384, 512}}) {
    RunOptions options;
    options.args = {"--window", c.window};
    const RunResult run = runGame("wait 1.9\ndump\nwait 0.2\n", options);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_TRUE(run.ofKind("asset_missing").empty());

    const JsonValue* dump = run.lastDump();
    ASSERT_NE(dump, nullptr);
    EXPECT_EQ((*dump)["scene"].asString(), "SplashScreen");
    const JsonValue* logo = findNode(*dump, "image", "vantrel_splashscren.png");
    ASSERT_NE(logo, nullptr) << c.window;
    EXPECT_NEAR((*logo)["pos"][0].asNumber(), c.x, 1e-3) << c.window;
    EXPECT_NEAR((*logo)["pos"][1].asNumber(), c.y, 1e-3) << c.window;
    EXPECT_EQ((*logo)["scale"][0].asNumber(), 1);
    EXPECT_EQ((*logo)["actions"].asNumber(), 0);

    const auto scenes = run.ofKind("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ((*scenes[0])["name"].asString(), "SplashScreen");
    EXPECT_EQ(timeOf(scenes[0]), 0);
    EXPECT_EQ((*scenes[1])["name"].asString(), "Main_screen");
    EXPECT_NEAR(timeOf(scenes[1]), 2, kFrame / 2);
    // A plain replacement: no transition, and input never switched.
    EXPECT_TRUE(run.ofKind("transition").empty());
    EXPECT_TRUE(run.ofKind("input").empty());
  }
}

TEST(Splash, TouchesAndTheBackKeyDoNothing) {
  const RunResult run = runGame(
      "wait 0.3\ntap 512 384\nkey back\nwait 0.5\ndrag 100 100 900 700 0.5\n"
      "key back\ntap 512 384\nwait 1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(run.logLines().empty());  // not even the touch-position line
  EXPECT_TRUE(run.ofKind("audio").empty());
  EXPECT_TRUE(run.ofKind("host").empty());
  EXPECT_TRUE(run.ofKind("transition").empty());
  EXPECT_NEAR(timeOf(sceneShown(run, "Main_screen")), 2, kFrame / 2);
}

// The 2 s run only while the game is in the foreground.
TEST(Splash, TimeInTheBackgroundDoesNotCount) {
  const RunResult run = runGame("wait 1.5\nbackground\nwait 10\nforeground\nwait 1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_NEAR(timeOf(sceneShown(run, "Main_screen")), 12, 2 * kFrame);
}

}  // namespace
