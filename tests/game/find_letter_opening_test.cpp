// The find-the-letter room as it opens and over time: what stands where
// and in which order it is drawn, the first letter coming down with its
// sound, the targets popping up, and the clouds drifting past the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/find_letter_fixture.h"
#include "tests/support/frame_script.h"

namespace {

using namespace find_letter_testing;

// Walks the nodes in dump order and collects their "image" and "file" values, so particle files
// take their place among the pictures. A node with neither is skipped; one with both would add two
// entries, image first.
std::vector<std::string> drawnImages(const JsonValue& dump) {
  std::vector<std::string> images;
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node.has("image")) images.push_back(node["image"].asString());
    if (node.has("file")) images.push_back(node["file"].asString());
  }
  return images;
}

TEST(FindLetterOpening, TheRoomIsBuiltInItsDrawingOrder) {
  const RunResult run = runFindLetter("dump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const Puzzle puzzle = puzzleAt(run, 0);
  // The picture numbers change with the puzzle, so the expected names are built from the ones read
  // out of the dump. A letter and its target share the number at the same k, counted from 1.
  auto letter = [&](int k) {
    return "p3_red_letter_" + std::to_string(puzzle.picture[k]) + ".png";
  };
  auto target = [&](int k) {
    return "p3_random_alpha_" + std::to_string(puzzle.picture[k]) + ".png";
  };
  // Both clouds come before p3_bg.png, so the room is drawn over them, and the red letters come
  // before the targets.
  const std::vector<std::string> expected = {"p3_window.png",
                                             "effect_logo02.plist",
                                             "p3_cloud_1.png",
                                             "p3_cloud_2.png",
                                             "p3_bg.png",
                                             "p3_white_front.png",
                                             letter(1),
                                             letter(2),
                                             letter(3),
                                             target(1),
                                             target(2),
                                             target(3),
                                             "common_menu.png",
                                             "common_next.png",
                                             "successSparkle_uniform.plist"};
  // Whole lists are compared, so an extra, missing or swapped picture fails as well.
  EXPECT_EQ(drawnImages(*run.lastDump()), expected);

  const JsonValue& dump = *run.lastDump();
  EXPECT_TRUE((*testing_support::findNode(dump, "file", "effect_logo02.plist"))["active"].asBool());
  EXPECT_FALSE((*testing_support::findNode(dump, "file", "successSparkle_uniform.plist"))["active"]
                   .asBool());
  EXPECT_EQ((*nodeWithImage(dump, "common_next.png"))["opacity"].asNumber(), 0);
  EXPECT_EQ((*nodeWithImage(dump, "common_menu.png"))["scale"][0].asNumber(), 0);
}

TEST(FindLetterOpening, LetterTwoComesDownAndTheTargetsPopUpAtTheirTilts) {
  // The dumps fall at 0.9 s and 1.6 s, on either side of the targets' pop-up between 1 s and 1.5
  // s.
  const RunResult run = runFindLetter("wait 0.9\ndump\nwait 0.7\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  const Puzzle before = puzzleAt(run, 0);
  const Puzzle after = puzzleAt(run, 1);

  // The entry sound plays from 0.25 s, cut off after 0.24 s.
  const auto entry = effectsOf(run, "Tool Entry & Exit 1.mp3");
  ASSERT_EQ(entry.size(), 1u);
  EXPECT_NEAR(timeOf(entry[0]), 0.25, 1e-4);
  // The stop is matched by the id of the entry sound, so another sound's stop cannot pass for it.
  const JsonValue* stop = run.first([&](const JsonValue& e) {
    return e["ev"].asString() == "audio" && e["op"].asString() == "stop" &&
           e["id"].asNumber() == (*entry[0])["id"].asNumber();
  });
  // 0.25 + 0.24 = 0.49 s, with one frame of 1/60 s allowed.
  EXPECT_NEAR(timeOf(stop), 0.49, 1.0 / 60 + 1e-4);

  for (const JsonValue* dump : dumps) {
    for (int k = 1; k <= 3; ++k) {
      const JsonValue* node =
          nodeWithImage(*dump, "p3_red_letter_" + std::to_string(before.picture[k]) + ".png");
      EXPECT_EQ((*node)["visible"].asBool(), k == 2) << "letter " << k;
    }
  }
  // Letter 2 is already at rest in the first dump, so its fall is over by 0.9 s.
  EXPECT_EQ(before.letter[2].x, kRest.x);
  EXPECT_EQ(before.letter[2].y, kRest.y);

  // Hidden at scale 0 until 1 s, full size and back in place by 1.5 s; each
  // target keeps the tilt of its number at whichever slot it stands.
  const double tilts[] = {0, -20, 25, -10};
  for (int k = 1; k <= 3; ++k) {
    const std::string image = "p3_random_alpha_" + std::to_string(before.picture[k]) + ".png";
    EXPECT_EQ((*nodeWithImage(*dumps[0], image))["scale"][0].asNumber(), 0);
    const JsonValue* shown = nodeWithImage(*dumps[1], image);
    EXPECT_NEAR((*shown)["scale"][1].asNumber(), 0.65, 1e-6);
    EXPECT_EQ((*shown)["rotation"].asNumber(), tilts[k]);
    EXPECT_EQ((*shown)["z"].asNumber(), 2);
    EXPECT_EQ(after.target[k].x, before.target[k].x);
    EXPECT_EQ(after.target[k].y, before.target[k].y);
  }
}

// Targets stand at the three slots in a shuffled order that changes with
// the second the puzzle starts in.
TEST(FindLetterOpening, TheTargetsTakeTheThreeSlotsInAShuffledOrder) {
  const std::vector<std::pair<double, double>> slots = {{185, 269}, {538, 249}, {825, 304}};
  bool shuffled = false;
  // Six consecutive start seconds give six puzzles; a single one could happen to have its targets
  // in plain order.
  for (int second = 0; second < 6; ++second) {
    RunOptions options;
    options.args = {"--start-time", std::to_string(1767225600 + second)};
    // By 1.6 s the pop-up is over and the targets are back in place, so their positions can be
    // compared exactly.
    const Puzzle puzzle = learnPuzzle("wait 1.6\n", options);
    // Slots are numbered from 1 here, which leaves 0 to mean that the target stands at none of
    // them.
    std::vector<int> slotOf(4, 0);
    for (int k = 1; k <= 3; ++k) {
      for (int s = 0; s < 3; ++s) {
        if (puzzle.target[k].x == slots[s].first && puzzle.target[k].y == slots[s].second) {
          slotOf[k] = s + 1;
        }
      }
      EXPECT_NE(slotOf[k], 0) << "target " << k << " off the slots";
    }
    EXPECT_NE(slotOf[1], slotOf[2]);
    EXPECT_NE(slotOf[2], slotOf[3]);
    EXPECT_NE(slotOf[1], slotOf[3]);
    // Two targets are enough to check: with 1 and 2 in their own slots, only slot 3 is left for
    // the third.
    if (slotOf[1] != 1 || slotOf[2] != 2) shuffled = true;
  }
  EXPECT_TRUE(shuffled);
}

// Cloud 1 crosses from 465 - 500 to 1665 in 45 s, jumps back to 465, waits
// 6 s and crosses again from there; cloud 2 goes from 440 to 1740 in 50 s.
TEST(FindLetterOpening, TheCloudsDriftPastTheWindowOverAndOver) {
  struct Sample {
    double t, cloud1X, cloud2X;
  };
  // At 22.5 s cloud 1 is halfway: -35 + 1700 / 2 = 815. At 45.5 s it waits at 465 until 51 s, so
  // 52.5 s is 1.5 s into the shorter second crossing: 465 + 40 = 505. Cloud 2 rests at 440 from 50
  // s to 56 s, so at 73.5 s it has moved for 17.5 s: 440 + 455 = 895.
  const Sample samples[] = {
      {22.5, -35 + 850, 440 + 1300 * 0.45},
      {45.5, 465, 440 + 1300 * 0.91},
      {52.5, 465 + 1200 * 1.5 / 45, 440},
      {73.5, 465 + 1200 * 22.5 / 45, 440 + 1300 * 17.5 / 50},
  };
  const RunResult run = runFindLetter(testing_support::dumpAtEachTime(samples));
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  // One dump per sample, so the same index pairs a dump with its expected positions.
  ASSERT_EQ(dumps.size(), std::size(samples));
  for (size_t i = 0; i < dumps.size(); ++i) {
    const JsonValue* cloud1 = nodeWithImage(*dumps[i], "p3_cloud_1.png");
    const JsonValue* cloud2 = nodeWithImage(*dumps[i], "p3_cloud_2.png");
    // Cloud 1 covers 1700 units in 45 s at first, about 0.63 a frame, so half a unit leaves less
    // than one frame of slack there.
    EXPECT_NEAR((*cloud1)["pos"][0].asNumber(), samples[i].cloud1X, 0.5) << samples[i].t;
    EXPECT_NEAR((*cloud2)["pos"][0].asNumber(), samples[i].cloud2X, 0.5) << samples[i].t;
    // The drift is purely horizontal, so the heights must match exactly.
    EXPECT_EQ((*cloud1)["pos"][1].asNumber(), 665);
    EXPECT_EQ((*cloud2)["pos"][1].asNumber(), 658);
  }
}

}  // namespace
