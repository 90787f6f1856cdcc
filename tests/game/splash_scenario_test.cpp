// The logo splash as a child meets it at launch: 2 s of logo, then the
// home screen, with nothing a touch or key can change.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/front_screens_fixture.h"
#include "tests/support/png_image.h"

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
  // An upright window shows the landscape design in a band: the same middle.
  for (const Case c : {Case{"1024x768", 512, 384}, Case{"768x1024", 512, 384}}) {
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

// Upright and square windows show the logo whole in a 4:3 band across
// their middle, undistorted, with plain black above and below.
TEST(Splash, NarrowWindowsShowTheLogoWholeInABand) {
  struct Case {
    const char* window;
    int width, bandTop, bandHeight;
  };
  for (const Case c : {Case{"768x1024", 768, 224, 576}, Case{"900x900", 900, 112, 675}}) {
    RunOptions options;
    options.args = {"--window", c.window};
    const RunResult run = runGame("wait 1\nscreenshot logo\n", options);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    const auto shots = run.ofKind("screenshot");
    ASSERT_EQ(shots.size(), 1u);
    if ((*shots[0])["skipped"].asBool()) GTEST_SKIP() << (*shots[0])["reason"].asString();
    testing_support::PngImage shot;
    ASSERT_TRUE(shot.load(run.workDir + "/logo.png"));
    ASSERT_EQ(shot.width, c.width);
    const auto black = [&shot](int y) {
      for (int x = 0; x < shot.width; ++x) {
        const uint8_t* p = shot.at(x, y);
        if (p[0] || p[1] || p[2]) return false;
      }
      return true;
    };
    const int bandBottom = c.bandTop + c.bandHeight;
    for (int y : {0, c.bandTop - 1, bandBottom, shot.height - 1}) {
      EXPECT_TRUE(black(y)) << c.window << " row " << y;
    }
    for (int y : {c.bandTop, c.bandTop + c.bandHeight / 2, bandBottom - 1}) {
      EXPECT_FALSE(black(y)) << c.window << " row " << y;
    }
    // The sun, round in the logo's art (radius 92 at (512, 290) from the
    // top), stays round: its chords 0.7 radius off the centre, across and
    // down, clear of the face, are as long as each other.
    const double scale = c.width / 1024.0, radius = 92 * scale, off = 0.7 * radius;
    const int cx = c.width / 2, cy = c.bandTop + int(290 * scale);
    const auto sunny = [&shot](int x, int y) {
      const uint8_t* p = shot.at(x, y);
      return p[0] > 230 && p[1] > 180 && p[2] < 120;
    };
    const int row = cy + int(off), column = cx + int(off);
    int left = cx, right = cx, top = cy, bottom = cy;
    while (left > 0 && sunny(left - 1, row)) --left;
    while (right < shot.width - 1 && sunny(right + 1, row)) ++right;
    while (top > 0 && sunny(column, top - 1)) --top;
    while (bottom < shot.height - 1 && sunny(column, bottom + 1)) ++bottom;
    ASSERT_GT(right - left, 20) << c.window << ": no sun at the logo's middle";
    EXPECT_NEAR(double(right - left) / double(bottom - top), 1.0, 0.06) << c.window;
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
