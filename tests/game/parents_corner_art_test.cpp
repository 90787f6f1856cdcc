// The grown-ups' corner as it looks: every piece within the screen, and the
// reset's hold ring over its control from the first moment, never reaching
// the caption below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/front_screens_fixture.h"

namespace {

using namespace front_screens;
using testing_support::findNode;
using testing_support::runGame;
using testing_support::RunOptions;

// Edges rather than origin and size, so that both checks below are plain comparisons. Units are
// those of the dump's world boxes.
struct Box {
  double x0, y0, x1, y1;
  bool inside(const Box& outer, double slack = 0) const {
    // Slack widens the outer box on each side: with slack 2, a box starting at x 898 still counts
    // as inside one starting at 900.
    return x0 >= outer.x0 - slack && y0 >= outer.y0 - slack && x1 <= outer.x1 + slack &&
           y1 <= outer.y1 + slack;
  }
  bool meets(const Box& other) const {
    // Strict comparisons, so boxes that merely share an edge do not meet: one ending at y 280 and
    // one starting at y 280 are apart.
    return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
  }
};

Box boxOf(const JsonValue& node) {
  // The dump gives x, y, width and height; the far edges are the sums.
  const JsonValue& b = node["world_box"];
  const double x = b[0].asNumber(), y = b[1].asNumber();
  return {x, y, x + b[2].asNumber(), y + b[3].asNumber()};
}

// The index of a node in dump order (the order it is drawn in among siblings).
size_t orderOf(const JsonValue& dump, const JsonValue& node) {
  size_t n = 0;
  for (const JsonValue& each : dump["nodes"].items()) {
    // Matched by id, since several nodes may share an image. A node that is not in the dump yields
    // the node count, which is past every real index.
    if (each["id"].asNumber() == node["id"].asNumber()) return n;
    ++n;
  }
  return n;
}

RunOptions corner() {
  RunOptions options;
  options.args = {"--screen", "ParentsCorner"};
  return options;
}

TEST(ParentsCornerArt, EveryPieceIsWithinTheScreen) {
  const RunResult run = runGame("wait 1\ndump\n", corner());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const Box screen{0, 0, 1024, 768};
  for (const JsonValue& node : (*run.lastDump())["nodes"].items()) {
    const std::string type = node["type"].asString();
    // The background is exempt from the bounds, and hidden pieces are skipped below.
    if ((type != "Sprite" && type != "Label") || node["image"].asString() == "pc_bg.png") continue;
    if (!node["visible"].asBool()) continue;
    EXPECT_TRUE(boxOf(node).inside(screen)) << node["image"].asString() << node["text"].asString()
                                            << " at " << node["world_box"].text();
  }
}

TEST(ParentsCornerArt, TheHoldRingGrowsOverTheResetControlAndStopsAtItsRim) {
  Script script;
  // The dumps fall 0.1 s and 1.9 s into the press, both before the 2 s hold completes, so the ring
  // is seen near its smallest and near its largest.
  script.at(0.6).then("down 938 240").wait(0.1).dump().wait(1.8).dump().then("up 938 240");
  const RunResult run = runGame(script.text(), corner());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  for (const JsonValue* dump : dumps) {
    const JsonValue* ring = findNode(*dump, "image", "pc_hold_ring.png");
    const JsonValue* control = findNode(*dump, "image", "pc_reset.png");
    const JsonValue* caption = findNode(*dump, "text", "hold: reset");
    ASSERT_TRUE(ring && control && caption);
    EXPECT_TRUE((*ring)["visible"].asBool());
    EXPECT_GT(orderOf(*dump, *ring), orderOf(*dump, *control)) << "drawn over the control";
    // Two units of slack for the ring's rim; the caption check below has none.
    EXPECT_TRUE(boxOf(*ring).inside(boxOf(*control), 2)) << (*ring)["world_box"].text();
    EXPECT_FALSE(boxOf(*ring).meets(boxOf(*caption)));
  }
  const auto widthOf = [](const JsonValue* dump) {
    return (*findNode(*dump, "image", "pc_hold_ring.png"))["world_box"][2].asNumber();
  };
  EXPECT_GT(widthOf(dumps[0]), 20) << "seen from the start of the hold";
  // Growth is relative: a first width of 21 needs a second above 42.
  EXPECT_GT(widthOf(dumps[1]), 2 * widthOf(dumps[0])) << "and growing";
}

}  // namespace
