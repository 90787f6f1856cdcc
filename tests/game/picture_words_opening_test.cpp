// The picture-words screen before the child may touch it: the opening show
// on its timetable, the layout in the squeezed layer, the drifting clouds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/picture_words_test_support.h"

namespace {

using namespace picture_words_test;
using testing_support::findNode;

constexpr char kEntrySound[] = "Tool Entry & Exit 1.mp3";

std::vector<double> timesOf(const std::vector<const JsonValue*>& events) {
  std::vector<double> times;
  for (const JsonValue* e : events) times.push_back(timeOf(e));
  return times;
}

// Each start time shuffles the boxes differently; together these give all
// six orders.
class PictureWordsOpening : public ::testing::TestWithParam<int> {};

TEST_P(PictureWordsOpening, BoxesDropTradePlacesAndOpenLeftToRightOnTime) {
  const RunResult run = runWords(Script().at(6).dump().text(), kDefaultStart + GetParam());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(run.ofKind("asset_missing").empty());

  // Three drops, the letter's entry, the trade, three openings.
  expectTimes(timesOf(effectsOf(run, kEntrySound)), {1.1, 1.2, 1.3, 1.5, 1.8, 3.1, 3.6, 4.4},
              kEntrySound, kFrame + kTraceTime);
  expectTimes(timesOf(effectsOf(run, "p2_alphabate_1.mp3")), {2.0}, "letter name",
              kFrame + kTraceTime);

  // The box opened k-th stands in slot k.
  const JsonValue& dump = *run.lastDump();
  const double openings[] = {3.1, 3.6, 4.4};
  std::vector<int> slotsTaken;
  for (int box = 1; box <= 3; ++box) {
    const auto words = effectsOf(run, objectWord(1, box));
    ASSERT_EQ(words.size(), 1u) << "box " << box;
    const int slot = slotOf(dump, 1, box);
    ASSERT_GE(slot, 1) << "box " << box << " is in no slot";
    EXPECT_NEAR(timeOf(words[0]), openings[slot - 1], kFrame + kTraceTime) << "box " << box;
    slotsTaken.push_back(slot);

    const JsonValue* node = giftBox(dump, 1, box);
    EXPECT_EQ((*node)["image"].asString(), "p2_gift_open.png");
    EXPECT_NEAR((*node)["pos"][1].asNumber(), kSlotY, 1e-3);
    EXPECT_EQ((*node)["actions"].asNumber(), 0);
    const JsonValue* object = findNode(dump, "image", objectPicture(1, box));
    EXPECT_NEAR((*object)["scale"][0].asNumber(), 1, 1e-6);
  }
  std::sort(slotsTaken.begin(), slotsTaken.end());
  EXPECT_EQ(slotsTaken, (std::vector<int>{1, 2, 3}));

  // Only the sound cues cut their own sounds, 0.25 s after they start.
  expectTimes(timesOf(stops(run)), {1.35, 1.45, 1.55, 2.05}, "stops", kFrame + kTraceTime);
  EXPECT_TRUE(storeSets(run).empty());
}

INSTANTIATE_TEST_SUITE_P(StartTimes, PictureWordsOpening, ::testing::Values(0, 1, 2, 7, 8, 11));

TEST(PictureWordsOpening, TheLetterSpinsInAndStandsStillFromTwoAndAHalfSeconds) {
  const RunResult run = runWords(Script().at(1.4).dump().at(2.0).dump().at(2.6).dump().text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 3u);
  auto letter = [](const JsonValue* dump) {
    return findNode(*dump, "image", "p2_alpha_round_1.png");
  };
  EXPECT_EQ((*letter(dumps[0]))["scale"][0].asNumber(), 0);
  const JsonValue& growing = *letter(dumps[1]);
  EXPECT_GT(growing["scale"][0].asNumber(), 0.9);
  EXPECT_NE(growing["rotation"].asNumber(), 0);
  const JsonValue& still = *letter(dumps[2]);
  EXPECT_NEAR(still["scale"][0].asNumber(), 1, 1e-6);
  EXPECT_EQ(still["actions"].asNumber(), 0);
  EXPECT_NEAR(std::fmod(still["rotation"].asNumber(), 360), 0, 1e-3);
}

TEST(PictureWordsOpening, BoxesWaitAboveTheTopEdgeUntilTheyDrop) {
  const RunResult run = runWords(Script().at(1.05).dump().at(1.7).dump().text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  for (int box = 1; box <= 3; ++box) {
    EXPECT_NEAR((*giftBox(*dumps[0], 1, box))["pos"][1].asNumber(), kSlotY + 1024, 1e-3);
  }
  // At 1.7 s the first two have landed in their own slots; the third is
  // still swinging in.
  EXPECT_NEAR((*giftBox(*dumps[1], 1, 1))["pos"][1].asNumber(), kSlotY, 1e-3);
  EXPECT_NEAR((*giftBox(*dumps[1], 1, 2))["pos"][1].asNumber(), kSlotY, 1e-3);
  EXPECT_GT(std::abs((*giftBox(*dumps[1], 1, 3))["pos"][1].asNumber() - kSlotY), 1);
}

TEST(PictureWordsOpening, EverythingSitsInTheSqueezedLayerInDrawingOrder) {
  const RunResult run = runWords(Script().at(6).dump().text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const JsonValue& dump = *run.lastDump();
  const auto& nodes = dump["nodes"].items();

  const JsonValue& screen = nodes[1];
  EXPECT_EQ(screen["type"].asString(), "Layer");
  EXPECT_NEAR(screen["scale"][0].asNumber(), 0.8, 1e-6);
  EXPECT_EQ(screen["scale"][1].asNumber(), 1);

  // The background's own stretch more than makes up for the squeeze.
  const JsonValue* background = findNode(dump, "image", "p2_bg.png");
  ASSERT_NE(background, nullptr);
  EXPECT_NEAR((*background)["scale"][0].asNumber(), 1.3, 1e-6);
  EXPECT_LE((*background)["world_box"][0].asNumber(), 0);
  EXPECT_GE((*background)["world_box"][0].asNumber() + (*background)["world_box"][2].asNumber(),
            1024);

  // Children of the screen layer, back to front.
  std::vector<std::string> order;
  for (const JsonValue& node : nodes) {
    if (node["parent"].asNumber() != screen["id"].asNumber()) continue;
    order.push_back(node.has("image")  ? node["image"].asString()
                    : node.has("file") ? node["file"].asString()
                                       : node["type"].asString());
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"p2_bg.png", "Sky_star.plist", "p2_cloud.png", "p2_cloud.png",
                                      "Layer", "common_menu.png", "common_next.png"}));
  const JsonValue* stars = findNode(dump, "file", "Sky_star.plist");
  EXPECT_TRUE((*stars)["active"].asBool());

  // The controls sit 2.6 x 44 further out than their design places.
  const JsonValue* home = findNode(dump, "image", "common_menu.png");
  EXPECT_NEAR((*home)["pos"][0].asNumber(), worldX(64 - 114.4), 1e-3);
  EXPECT_NEAR((*home)["pos"][1].asNumber(), 701, 1e-3);
  EXPECT_NEAR((*home)["scale"][0].asNumber(), 1, 1e-6);
  const JsonValue* next = findNode(dump, "image", "common_next.png");
  EXPECT_NEAR((*next)["pos"][0].asNumber(), worldX(960 + 114.4), 1e-3);
  EXPECT_EQ((*next)["opacity"].asNumber(), 0);

  const JsonValue* letter = findNode(dump, "image", "p2_alpha_round_1.png");
  EXPECT_NEAR((*letter)["pos"][0].asNumber(), worldX(536), 1e-3);
  EXPECT_NEAR((*letter)["pos"][1].asNumber(), 601, 1e-3);
  // Boxes in front of the letter; each object inside its box, low down.
  for (int box = 1; box <= 3; ++box) {
    const JsonValue* node = giftBox(dump, 1, box);
    EXPECT_EQ((*node)["z"].asNumber(), 5);
    EXPECT_GT((*node)["id"].asNumber(), (*letter)["id"].asNumber());
    const JsonValue* object = findNode(dump, "image", objectPicture(1, box));
    EXPECT_NEAR((*object)["pos"][0].asNumber(), (*node)["pos"][0].asNumber(), 1e-3);
    EXPECT_NEAR((*object)["pos"][1].asNumber(), kSlotY - 55, 1e-3);
  }
}

// Every letter has its round picture, three objects and their words.
TEST(PictureWordsOpening, EveryLetterFindsAllItsContent) {
  for (int letter = 1; letter <= 26; ++letter) {
    const RunResult run = runWords(Script().at(6).text(), kDefaultStart, letter);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_TRUE(run.ofKind("asset_missing").empty()) << "letter " << letter;
    EXPECT_EQ(effectsOf(run, "p2_alphabate_" + std::to_string(letter) + ".mp3").size(), 1u);
    for (int box = 1; box <= 3; ++box) {
      EXPECT_EQ(effectsOf(run, objectWord(letter, box)).size(), 1u)
          << "letter " << letter << " box " << box;
    }
  }
}

double cloudX(const JsonValue& dump, double scale) {
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node["image"].asString() == "p2_cloud.png" &&
        std::abs(node["scale"][0].asNumber() - scale) < 1e-3) {
      return layerX(node["pos"][0].asNumber());
    }
  }
  return 1e9;
}

// The first cloud's drift ends where it was fixed at the start, so from
// its second crossing on it sets out from -100, not -500.
TEST(PictureWordsOpening, CloudsDriftAndTheFirstRestartsFromMinusOneHundred) {
  struct Sample {
    double t, first, second;
  };
  // The first waits 6.5 s, crosses to 1500 in 60 s and jumps to -100; the
  // second crosses 2000 in 50 s, jumps back to -200 and waits 6 s.
  const Sample samples[] = {
      {1, -500, -160},   {36.5, 500, 1260}, {51, 983.3, -200},
      {66.6, -100, 224}, {73, -100, 480},   {103, 700, 1680},
  };
  Script script;
  for (const Sample& s : samples) script.at(s.t).dump();
  const RunResult run = runWords(script.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), std::size(samples));
  for (size_t i = 0; i < dumps.size(); ++i) {
    EXPECT_NEAR(cloudX(*dumps[i], 0.7), samples[i].first, 1) << "t = " << samples[i].t;
    EXPECT_NEAR(cloudX(*dumps[i], 0.85), samples[i].second, 1) << "t = " << samples[i].t;
  }
}

}  // namespace
