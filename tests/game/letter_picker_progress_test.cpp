// Which letters the picker opens, from the progress records it reads when
// it is built: through the headless runner with a prepared store file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/level_selection_scenarios.h"

namespace {

using namespace level_selection_test;

std::string letterImage(int n) { return "Subls_alpha_" + std::to_string(n) + ".png"; }

// Letters at opacity 255 in the dump, checked against their locks: an open
// letter's lock is hidden (0), a closed letter is at 254 under a shown lock.
std::vector<int> openLetters(const JsonValue& dump) {
  std::vector<int> open;
  for (int n = 1; n <= 26; ++n) {
    const JsonValue& letter = node(dump, letterImage(n));
    const double opacity = letter["opacity"].asNumber();
    EXPECT_TRUE(opacity == 255 || opacity == 254) << "letter " << n;
    int locks = 0;
    for (const JsonValue& lock : dump["nodes"].items()) {
      if (lock["parent"].asNumber() != letter["id"].asNumber()) continue;
      ++locks;
      EXPECT_EQ(lock["image"].asString(), "ls_sub_lock.png");
      EXPECT_EQ(lock["opacity"].asNumber(), opacity == 255 ? 0 : 255) << "lock " << n;
    }
    EXPECT_EQ(locks, 1) << "letter " << n << " has its one lock";
    if (opacity == 255) open.push_back(n);
  }
  return open;
}

struct RecordsCase {
  const char* name;
  std::vector<std::pair<std::string, int>> records;
  std::vector<int> open;
  int remainLines;
};
void PrintTo(const RecordsCase& c, std::ostream* os) { *os << c.name; }

class PickerRecords : public ::testing::TestWithParam<RecordsCase> {};

TEST_P(PickerRecords, OpenTheLetterAfterEachLetterWithAWellFormedRecord) {
  const RecordsCase& c = GetParam();
  const std::string store = writeStore(c.records);
  const RunResult run = runScreen("sublevel_screen", "wait 0.1\ndump\n", 2, store);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  ASSERT_NE(run.lastDump(), nullptr);
  EXPECT_EQ(openLetters(*run.lastDump()), c.open);
  EXPECT_EQ(countLogLines(run, "remain level"), c.remainLines);
  std::filesystem::remove_all(std::filesystem::path(store).parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PickerRecords,
    ::testing::Values(
        RecordsCase{"Fresh", {}, {1}, 0},
        RecordsCase{"TracingOfLetter1", {{"levels11", 1}}, {1, 2}, 1},
        RecordsCase{"GuessTheObjectOfLetter3", {{"levels34", 4}}, {1, 4}, 1},
        RecordsCase{"Letter25OpensLetter26", {{"levels251", 1}}, {1, 26}, 1},
        RecordsCase{"AllFourOfLetter26OpenNothing",
                    {{"levels261", 1}, {"levels262", 2}, {"levels263", 3}, {"levels264", 4}},
                    {1},
                    4},
        RecordsCase{"WrongValuesOpenNothing",
                    {{"levels24", 3}, {"levels51", 2}, {"levels72", -2}, {"levels93", 0}},
                    {1},
                    0},
        RecordsCase{"OpeningIsNotChained", {{"levels101", 1}}, {1, 11}, 1},
        RecordsCase{"EveryActivityOfLetter5",
                    {{"levels51", 1}, {"levels52", 2}, {"levels53", 3}, {"levels54", 4}},
                    {1, 6},
                    4}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged store file is set aside with a log line; the picker then shows
// a fresh store's letters rather than failing.
TEST(PickerDamagedStore, ShowsOnlyLetter1) {
  const std::string dir = testing_support::makeTempDir();
  const std::string store = dir + "/settings";
  std::ofstream(store) << "levels11=1\n\x01\xff garbage";
  const RunResult run = runScreen("sublevel_screen", "wait 0.1\ndump\n", 1, store);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  ASSERT_NE(run.lastDump(), nullptr);
  EXPECT_EQ(openLetters(*run.lastDump()), std::vector<int>{1});
  bool reported = false;
  for (const std::string& line : run.logLines()) {
    reported = reported || line.find("is damaged") != std::string::npos;
  }
  EXPECT_TRUE(reported);
  std::filesystem::remove_all(dir);
}

// With a fresh store, letter 1 alone reacts on every level, and it starts
// that level's activity.
TEST(PickerFreshStore, OnlyLetter1IsOpenOnEveryLevel) {
  constexpr const char* kActivities[] = {"phase_1_tracing", "phase_2_words", "Phase_3_findLetter",
                                         "phase_4_guess_objects"};
  for (int level = 1; level <= 4; ++level) {
    // Read the letters' places first, then tap every closed letter and
    // finally letter 1.
    const RunResult layout = runScreen("sublevel_screen", "wait 4.1\ndump\n", level);
    ASSERT_NE(layout.lastDump(), nullptr);
    EXPECT_EQ(openLetters(*layout.lastDump()), std::vector<int>{1}) << "level " << level;
    std::string script = "wait 4.1\n";
    for (int n = 2; n <= 26; ++n) {
      const auto [x, y] = boxMiddle(node(*layout.lastDump(), letterImage(n)));
      script += tapWorld(x, y);
    }
    const auto [x1, y1] = boxMiddle(node(*layout.lastDump(), letterImage(1)));
    script += "wait 0.2\n" + tapWorld(x1, y1) + "wait 2\n";
    const RunResult run = runScreen("sublevel_screen", script, level);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

    const auto taps = effectsOf(run, "tap button.mp3");
    ASSERT_EQ(taps.size(), 1u) << "level " << level;
    EXPECT_GT(timeOf(taps[0]), 4.1 + 25.0 / 60);  // the tap on letter 1
    const auto transitions = run.ofKind("transition");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ((*transitions[0])["kind"].asString(), "slide_in_r");
    EXPECT_EQ((*transitions[0])["duration"].asNumber(), 1);
    EXPECT_NEAR(timeOf(transitions[0]), timeOf(taps[0]) + 0.8, 1e-6);
    EXPECT_NEAR(timeOf(sceneShown(run, kActivities[level - 1])), timeOf(transitions[0]) + 1,
                kOneFrame)
        << "level " << level;
  }
}

// The whole loop a child goes through: the level map, the picker, tracing
// letter 1, home to the level map, and then letter 2 is open on every
// level.
TEST(PickerAfterTracing, Letter2IsOpenOnEveryLevel) {
  const std::string dir = testing_support::makeTempDir();
  const std::string store = dir + "/settings";
  // Level boards' middles on the map; letter 1's middle and the back
  // control on the picker; the tracing letters and home control.
  const std::string levelTaps[] = {tapWorld(370, 585), tapWorld(762, 585), tapWorld(292, 250),
                                   tapWorld(680, 250)};
  const std::string letter1 = tapWorld(252, 712);
  const std::string pickerBack = tapWorld(64, 687);
  std::string script = "wait 2.6\n" + levelTaps[0] + "wait 5.5\n" + letter1 +
                       "wait 3\ndrag 321 413 730 409 1\nwait 0.5\ntap 64 701\nwait 3.5\n";
  for (int level = 1; level <= 4; ++level) {
    script += levelTaps[level - 1] + "wait 2\ndump\nwait 3\n" + pickerBack + "wait 3.5\n";
  }
  RunOptions options;
  options.storePath = store;
  options.args = {"--screen", "Level_screen"};
  const RunResult run = testing_support::runGame(script, options);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  std::vector<std::string> shown;
  for (const JsonValue* e : run.ofKind("scene")) shown.push_back((*e)["name"].asString());
  const std::vector<std::string> expected = {
      "Level_screen",    "sublevel_screen", "phase_1_tracing", "Level_screen",
      "sublevel_screen", "Level_screen",    "sublevel_screen", "Level_screen",
      "sublevel_screen", "Level_screen",    "sublevel_screen", "Level_screen"};
  EXPECT_EQ(shown, expected);

  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 4u);
  for (const JsonValue* dump : dumps) {
    EXPECT_EQ((*dump)["scene"].asString(), "sublevel_screen");
    EXPECT_EQ(openLetters(*dump), (std::vector<int>{1, 2}));
  }
  // One record per picker built after tracing, one full read each time.
  EXPECT_EQ(countLogLines(run, "remain level"), 4);
  std::filesystem::remove_all(dir);
}

}  // namespace
