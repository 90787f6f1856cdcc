// What the grown-ups' corner tells and forgives, as a parent meets it
// through the headless runner on known days (--start-time): a letter's
// history panel, the week's line, the undo of a reset, the hold on the
// grown-ups button, and a history that outlives restarts and damage.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/settings_file_format.h"
#include "tests/game/corner_fixture.h"
#include "tests/game/front_screens_fixture.h"
#include "tests/game/level_selection_scenarios.h"

namespace {

using namespace front_screens;
using namespace corner_test;
using level_selection_test::writeStore;
using testing_support::findNode;
using testing_support::runGame;
using testing_support::RunOptions;
using Records = std::vector<std::pair<std::string, int>>;

// 10:00 UTC on Monday 4, Tuesday 5 and Wednesday 6 January 2027, and
// Monday 11 January; the headless clock's local time is UTC.
constexpr long kMonday = 1799056800, kTuesday = 1799143200, kWednesday = 1799229600;
constexpr long kNextMonday = 1799661600;
constexpr int kMondayDay = 20822, kTuesdayDay = 20823;

RunOptions at(long startTime, const std::string& store, std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  options.args.insert(options.args.end(), {"--start-time", std::to_string(startTime)});
  options.storePath = store;
  return options;
}

RunOptions cornerAt(long startTime, const std::string& store, int letter = 1) {
  return at(startTime, store, {"--screen", "ParentsCorner", "--letter", std::to_string(letter)});
}

// The corner's dump after a tap on `letter`'s cell.
RunResult panelOf(int letter, long startTime, const std::string& store) {
  Script script;
  script.at(kCornerReady).tap(cellOf(letter)).wait(0.2).dump();
  return runGame(script.text(), cornerAt(startTime, store));
}

bool shows(const RunResult& run, const std::string& text) {
  return run.lastDump() && findNode(*run.lastDump(), "text", text) != nullptr;
}

TEST(CornerHistory, ALetterFinishedOnAKnownDayShowsThatDayInTheCorner) {
  const std::string store = writeStore({{"volume", 7}});
  // Tracing B on Tuesday: both letters painted.
  const RunResult traced = runGame(
      "wait 1.5\ndrag 321 413 321 413 0.5\nwait 0.5\ndown 730 409\nmove 730 409\nwait 1\n",
      at(kTuesday, store, {"--screen", "phase_1_tracing", "--letter", "2", "--level", "1"}));
  ASSERT_EQ(traced.exitStatus, 0) << traced.errorOutput;
  // The record in the settings file, alone; its history in the history file,
  // traced as the history store's own events.
  const auto stored = traced.ofKind("store");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ((*stored[0])["key"].asString(), "levels21");
  std::vector<std::string> history;
  for (const JsonValue* e : traced.ofKind("history")) {
    history.push_back((*e)["op"].asString() + " " + (*e)["key"].asString());
  }
  EXPECT_EQ(history,
            (std::vector<std::string>{"set first21", "set last21", "set times21", "flush "}));
  EXPECT_EQ(readStore(store), (engine::storage::SettingsRecords{{"levels21", 1}, {"volume", 7}}));
  EXPECT_EQ(readStore(historyOf(store)).at("first21"), kTuesdayDay);

  // On Wednesday the corner tells of it; B's other activities are not played.
  const RunResult corner = panelOf(2, kWednesday, store);
  ASSERT_EQ(corner.exitStatus, 0) << corner.errorOutput;
  EXPECT_TRUE(shows(corner, "B b"));
  EXPECT_TRUE(shows(corner, "first finished 5 Jan 2027, last played 5 Jan 2027, once"));
  EXPECT_TRUE(shows(corner, "not played yet"));
  EXPECT_TRUE(shows(corner, "This week: 0 minutes, 1 letter practised"));
  // The next Monday is another week.
  EXPECT_TRUE(shows(panelOf(2, kNextMonday, store), "This week: 0 minutes, 0 letters practised"));
}

TEST(CornerHistory, TheWeekCountsMinutesAndLettersFromMonday) {
  // Minutes are day * 1440 + minutes in slot day % 30; Sunday's do not count.
  const Records records = {
      {"minutes" + std::to_string(kMondayDay % 30), kMondayDay * 1440 + 12},
      {"minutes" + std::to_string(kTuesdayDay % 30), kTuesdayDay * 1440 + 5},
      {"minutes" + std::to_string((kMondayDay - 1) % 30), (kMondayDay - 1) * 1440 + 40},
      {"last11", kMondayDay},
      {"last13", kTuesdayDay},
      {"last52", kTuesdayDay},
      {"last71", kMondayDay - 1}};
  const std::string store = writeStore({});
  writeHistory(store, records);
  const RunResult corner = panelOf(1, kTuesday, store);
  ASSERT_EQ(corner.exitStatus, 0) << corner.errorOutput;
  EXPECT_TRUE(shows(corner, "This week: 17 minutes, 2 letters practised"));
  EXPECT_TRUE(shows(corner, "played 4 Jan 2027, not finished yet"));
}

TEST(CornerHistory, PlayingCountsWholeMinutesOnTheDayAndInTheActivity) {
  const std::string store = writeStore({});
  const RunResult played =
      runGame("wait 130\n", at(kMonday, store, {"--screen", "phase_2_words", "--letter", "3"}));
  ASSERT_EQ(played.exitStatus, 0) << played.errorOutput;
  // Nothing finished: two whole minutes, and the day C's words were played.
  const RunResult corner = panelOf(3, kMonday, store);
  EXPECT_TRUE(shows(corner, "This week: 2 minutes, 1 letter practised"));
  EXPECT_TRUE(shows(corner, "played 4 Jan 2027, not finished yet"));
}

const Records kProgress = {{"levels11", 1}, {"levels21", 1}, {"levels23", 3}, {"volume", 7}};
const Records kHistory = {
    {"first11", kMondayDay}, {"last11", kTuesdayDay}, {"times11", 3}, {"first21", kTuesdayDay}};

std::string writeProgressAndHistory() {
  const std::string store = writeStore(kProgress);
  writeHistory(store, kHistory);
  return store;
}

TEST(CornerHistory, UndoAfterAResetBringsBackEveryRecord) {
  const std::string store = writeProgressAndHistory();
  const auto before = readStore(store);
  const auto historyBefore = readStore(historyOf(store));
  Script script;
  script.at(kCornerReady).then(std::string("down ") + kReset).wait(2.2);
  script.then(std::string("up ") + kReset).wait(0.5).dump();
  script.tap(kReset).wait(0.6).tap(cellOf(1)).wait(0.2).dump();
  const RunResult run = runGame(script.text(), cornerAt(kTuesday, store));
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  // After the reset: the corner says so and offers the undo.
  EXPECT_NE(findNode(*dumps[0], "text", "Progress cleared: undo it until midnight"), nullptr);
  EXPECT_NE(findNode(*dumps[0], "image", "pc_undo.png"), nullptr);
  EXPECT_NE(findNode(*dumps[0], "text", "Letters open: 1 of 26"), nullptr);
  // After the undo: every record is back, and nothing kept aside is left.
  EXPECT_NE(findNode(*dumps[1], "text", "Letters open: 3 of 26"), nullptr);
  EXPECT_NE(findNode(*dumps[1], "image", "pc_reset.png"), nullptr);
  EXPECT_NE(
      findNode(*dumps[1], "text", "first finished 4 Jan 2027, last played 5 Jan 2027, 3 times"),
      nullptr);
  // The reset's new generation stays, so that other copies drop what they
  // held from before it.
  auto expected = before, expectedHistory = historyBefore;
  expected["progressGeneration"] = 1;
  expectedHistory["progressGeneration"] = 1;
  EXPECT_EQ(readStore(store), expected);
  EXPECT_EQ(readStore(historyOf(store)), expectedHistory);
}

TEST(CornerHistory, TheUndoLastsTheRestOfTheDayOnly) {
  const std::string store = writeProgressAndHistory();
  Script script;
  script.at(kCornerReady).then(std::string("down ") + kReset).wait(2.2);
  script.then(std::string("up ") + kReset).wait(0.5);
  ASSERT_EQ(runGame(script.text(), cornerAt(kMonday, store)).exitStatus, 0);
  // Later that day, after a restart, the undo is still offered ...
  const RunResult sameDay = runGame("wait 0.2\ndump\n", cornerAt(kMonday + 3600, store));
  EXPECT_TRUE(shows(sameDay, "Progress cleared: undo it until midnight"));
  // ... the next day the reset is for good and the kept copies are gone.
  const RunResult nextDay = runGame("wait 0.2\ndump\n", cornerAt(kTuesday, store));
  EXPECT_FALSE(shows(nextDay, "Progress cleared: undo it until midnight"));
  EXPECT_NE(findNode(*nextDay.lastDump(), "image", "pc_reset.png"), nullptr);
  EXPECT_EQ(readStore(store),
            (engine::storage::SettingsRecords{{"progressGeneration", 1}, {"volume", 7}}));
  EXPECT_EQ(readStore(historyOf(store)),
            (engine::storage::SettingsRecords{{"progressGeneration", 1}}));
}

// The gate is up once its sum boxes are on the home screen.
bool gateOpen(const RunResult& run) {
  return run.lastDump() && !nodesWithImage(*run.lastDump(), "parentcontrol_quesBox.png").empty();
}

TEST(CornerDoor, TheHoldOnTheGrownUpsButtonIsNeeded) {
  const std::string down = std::string("down ") + kGrownUps, up = std::string("up ") + kGrownUps;
  // A child tapping the button once a second for ten seconds.
  Script taps;
  taps.at(kHomeReady + 0.1);
  for (int i = 0; i < 10; ++i) taps.tap(kGrownUps).wait(1.0);
  taps.dump();
  EXPECT_FALSE(gateOpen(runGame(taps.text())));

  // Held for 1.5 s and let go, or slid off: nothing. The ring shows the hold.
  Script early;
  early.at(kHomeReady + 0.1).then(down).wait(1.0).dump().wait(0.5).then(up).wait(1.0).dump();
  const RunResult letGo = runGame(early.text());
  const auto dumps = letGo.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  const JsonValue* ring = findNode(*dumps[0], "image", "hs_hold_ring.png");
  ASSERT_NE(ring, nullptr);
  EXPECT_NEAR((*ring)["scale"][0].asNumber(), 0.5, 0.05) << "half full after half the hold";
  EXPECT_EQ(findNode(*dumps[1], "image", "hs_hold_ring.png"), nullptr);
  EXPECT_FALSE(gateOpen(letGo));
  Script slid;
  slid.at(kHomeReady + 0.1).then(down).wait(0.5).then("move 700 300").wait(2.0).then("up 700 300");
  EXPECT_FALSE(gateOpen(runGame(slid.dump().text())));

  // Held for the whole 2 s: the gate opens at once, finger still down.
  Script held;
  held.at(kHomeReady + 0.1).then(down).wait(2.0 + 0.3 + 0.1).dump();
  EXPECT_TRUE(gateOpen(runGame(held.text())));
}

TEST(CornerHistory, HistorySurvivesARestartAndADamagedHistoryLine) {
  const std::string store = writeStore({{"levels21", 1}});
  // A file cut short mid-line after good records, plus a value out of range.
  {
    std::ofstream out(historyOf(store), std::ios::binary | std::ios::trunc);
    out << "brightpath-settings 1\nfirst21 " << kMondayDay << "\nlast21 " << kTuesdayDay
        << "\ntimes21 -4\ntimes22 2\nlast22 " << kTuesdayDay << "\nfirst";
  }
  const RunResult first = panelOf(2, kTuesday, store);
  ASSERT_EQ(first.exitStatus, 0) << first.errorOutput;
  // The bad count is dropped on its own; the good values stay.
  EXPECT_TRUE(shows(first, "first finished 4 Jan 2027, last played 5 Jan 2027"));
  EXPECT_TRUE(shows(first, "played 5 Jan 2027, not finished yet")) << "a count but no day";
  EXPECT_EQ(readStore(historyOf(store)).count("times21"), 0u);
  // And after a restart, the same.
  const RunResult again = panelOf(2, kWednesday, store);
  EXPECT_TRUE(shows(again, "first finished 4 Jan 2027, last played 5 Jan 2027"));
}

}  // namespace
