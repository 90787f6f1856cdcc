// The tracing screen as a child meets it: scripts through the headless
// runner, assertions on the trace.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/game/front_screens_fixture.h"
#include "tests/support/headless_run.h"
#include "tests/support/png_fixture.h"
#include "tests/support/trace_queries.h"

namespace {

using front_screens::nodesWithImage;
using testing_support::findNode;
using testing_support::JsonValue;
using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::storeSets;
using testing_support::timeOf;

// Well inside each letter's box, and well outside both.
constexpr char kCapital[] = "321 413";
constexpr char kSmall[] = "730 409";
constexpr char kOutside[] = "60 200";

RunResult runTracing(const std::string& script, int letter = 1, RunOptions options = {}) {
  options.args.insert(options.args.end(), {"--screen", "phase_1_tracing", "--letter",
                                           std::to_string(letter), "--level", "1"});
  return runGame(script, options);
}

const JsonValue* nodeWithImage(const RunResult& run, const std::string& image) {
  const JsonValue* dump = run.lastDump();
  return dump ? findNode(*dump, "image", image) : nullptr;
}

TEST(Tracing, PaintingOnlyTheCapitalNeverCompletes) {
  const RunResult run = runTracing(std::string("wait 1.2\n") + "drag " + kCapital +
                                   " 360 500 2\ndrag 250 300 330 420 3\nwait 2\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(storeSets(run).empty());
  const JsonValue* next = nodeWithImage(run, "common_next.png");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ((*next)["opacity"].asNumber(), 0);
  EXPECT_EQ((*next)["actions"].asNumber(), 0);
}

struct OrderCase {
  const char* name;
  const char* first;
  const char* second;
};

class TracingOrder : public ::testing::TestWithParam<OrderCase> {};

// The first painting move in the second letter's box completes at once:
// the record is written and flushed in the frame of that move.
TEST_P(TracingOrder, FirstMoveInTheSecondLetterCompletesAtOnce) {
  const OrderCase& c = GetParam();
  const RunResult run = runTracing(std::string("wait 1.5\ndrag ") + c.first + " " + c.first +
                                   " 0.5\nwait 0.5\ndown " + c.second + "\nmove " + c.second +
                                   "\nwait 0.2\ndump\nwait 0.5\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto sets = storeSets(run);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ((*sets[0])["key"].asString(), "levels11");
  EXPECT_EQ((*sets[0])["value"].asNumber(), 1);
  // 1.5 s + 0.5 s drag (30 frames) + 0.5 s wait: the move happens at 2.5 s.
  EXPECT_NEAR(timeOf(sets[0]), 2.5, 1e-6);
  const JsonValue* flush = run.first([](const JsonValue& e) {
    return e["ev"].asString() == "store" && e["op"].asString() == "flush";
  });
  EXPECT_NEAR(timeOf(flush), 2.5, 1e-6);

  // The next control fades in over 0.35 s, then pulses.
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  const JsonValue* fading = findNode(*dumps[0], "image", "common_next.png");
  ASSERT_NE(fading, nullptr);
  EXPECT_GT((*fading)["opacity"].asNumber(), 0);
  EXPECT_LT((*fading)["opacity"].asNumber(), 255);
  const JsonValue* shown = findNode(*dumps[1], "image", "common_next.png");
  EXPECT_EQ((*shown)["opacity"].asNumber(), 255);
  EXPECT_EQ((*shown)["actions"].asNumber(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, TracingOrder,
                         ::testing::Values(OrderCase{"CapitalFirst", kCapital, kSmall},
                                           OrderCase{"SmallFirst", kSmall, kCapital}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tracing, ASecondCompletionWritesNothing) {
  const RunResult run =
      runTracing(std::string("wait 1.2\ndrag ") + kCapital + " " + kSmall + " 1\ndrag " + kSmall +
                 " " + kCapital + " 1\ndrag " + kCapital + " " + kSmall + " 1\nwait 1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(storeSets(run).size(), 1u);
  EXPECT_EQ(run.ofKind("store").size(), 2u);  // one set, one flush
}

double canvasDrawn(const JsonValue& dump) {
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node["type"].asString() == "Canvas") return node["drawn"].asNumber();
  }
  return -1;
}

// A touch that starts outside both boxes paints nothing until it enters
// one; from then on it paints wherever it goes, until it ends.
TEST(Tracing, PaintingStartsAtTheFirstMoveIntoABoxAndLastsUntilTheTouchEnds) {
  const RunResult run =
      runTracing(std::string("wait 1.2\ndown ") + kOutside + "\nmove 70 220\nmove 80 240\ndump\n" +
                 "move " + kCapital + "\ndump\nmove 80 240\nmove 70 220\ndump\nup 70 220\ndump\n" +
                 "down 60 200\nmove 70 210\nmove 80 220\nup 80 220\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 5u);
  auto particles = [](const JsonValue& dump) { return findNode(dump, "type", "ParticleSystem"); };

  EXPECT_EQ(canvasDrawn(*dumps[0]), 0);
  EXPECT_EQ((*particles(*dumps[0]))["pos"][0].asNumber(), 100000);

  const double afterEntering = canvasDrawn(*dumps[1]);
  EXPECT_GT(afterEntering, 200);  // the stroke from (80, 240) to the capital's middle
  EXPECT_NEAR((*particles(*dumps[1]))["pos"][0].asNumber(), 321, 0.5);

  // Painting outside the boxes goes on; the brush particles stay where the
  // last move inside a box left them.
  EXPECT_GT(canvasDrawn(*dumps[2]), afterEntering + 200);
  EXPECT_NEAR((*particles(*dumps[2]))["pos"][0].asNumber(), 321, 0.5);

  // The end of a painting touch parks the particles.
  EXPECT_EQ((*particles(*dumps[3]))["pos"][0].asNumber(), 100000);
  EXPECT_EQ((*particles(*dumps[3]))["pos"][1].asNumber(), 100000);

  // A touch that never entered a box paints nothing and leaves them parked.
  EXPECT_EQ(canvasDrawn(*dumps[4]), canvasDrawn(*dumps[3]));
  EXPECT_EQ((*particles(*dumps[4]))["pos"][0].asNumber(), 100000);
}

// The first second: the controls and the back key do not respond, but a
// touch that began then paints and can complete the activity.
TEST(Tracing, TheGateHoldsControlsForTheFirstSecondButNotPainting) {
  const RunResult run =
      runTracing(std::string("wait 0.2\ntap 64 701\nkey back\n") + "drag " + kCapital + " " +
                 kSmall + " 0.5\nwait 0.1\ntap 64 701\n" + "key back\nwait 0.5\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(run.ofKind("transition").empty());
  EXPECT_EQ(storeSets(run).size(), 1u);
  EXPECT_LT(timeOf(storeSets(run)[0]), 1.0);
}

TEST(Tracing, LettersThirteenAndTwentyThreeShrinkTheirSmallForms) {
  struct Case {
    int letter;
    double scaleX, scaleY;
  };
  for (const Case c : {Case{1, 1, 1}, Case{13, 0.8, 0.9}, Case{23, 0.95, 0.95}}) {
    const RunResult run = runTracing("dump\n", c.letter);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    const std::string n = std::to_string(c.letter);
    for (const char* pattern : {"p1_small_white_", "p1_small_border_", "p1_small_dotted_"}) {
      // The form must be there: a check of only the matching nodes would
      // pass with the pictures gone. (The white shape is there twice: the
      // picture and the mask the paint is clipped to.)
      const auto forms = nodesWithImage(*run.lastDump(), pattern + n + ".png");
      ASSERT_FALSE(forms.empty()) << pattern << n;
      for (const JsonValue* form : forms) {
        EXPECT_NEAR((*form)["scale"][0].asNumber(), c.scaleX, 1e-6) << pattern << n;
        EXPECT_NEAR((*form)["scale"][1].asNumber(), c.scaleY, 1e-6) << pattern << n;
      }
    }
    const JsonValue* capital = nodeWithImage(run, "p1_capital_white_" + n + ".png");
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ((*capital)["scale"][0].asNumber(), 1);
    EXPECT_TRUE(run.ofKind("asset_missing").empty()) << "letter " << n;
  }
}

// Where the two boxes overlap, a move counts for the capital only. The
// real pictures never overlap, so this uses wide fixture pictures.
TEST(Tracing, TheOverlapCountsForTheCapitalOnly) {
  const std::string assets = testing_support::makeTempDir();
  using testing_support::writeSolidPng;
  ASSERT_TRUE(writeSolidPng(assets + "/p1_capital_white_1.png", 700, 300, 0xFFFFFFFF));
  ASSERT_TRUE(writeSolidPng(assets + "/p1_small_white_1.png", 300, 300, 0xFFFFFFFF));
  RunOptions options;
  options.args = {"--assets", assets};
  // (600, 409) lies in both boxes: capital 0..671, small 580..880.
  const RunResult overlapOnly =
      runTracing("wait 1.2\ndrag 600 409 610 420 1\nwait 1\n", 1, options);
  ASSERT_EQ(overlapOnly.exitStatus, 0) << overlapOnly.errorOutput;
  EXPECT_TRUE(storeSets(overlapOnly).empty());

  const RunResult thenSmall = runTracing(
      "wait 1.2\ndrag 600 409 610 420 1\ndrag 800 409 820 420 0.5\nwait 1\n", 1, options);
  EXPECT_EQ(storeSets(thenSmall).size(), 1u);
  std::filesystem::remove_all(assets);
}

// The layout logs each touch's end in the layer's coordinates, rounded.
TEST(Tracing, ATouchEndLogsItsPositionRounded) {
  const RunResult run = runTracing("wait 1.2\ntap 512.4 383.6\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto lines = run.logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Vec2(POSITION_X*512, POSITION_Y*384)"),
            lines.end());
}

}  // namespace
