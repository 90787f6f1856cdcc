// The history of play and the reset's undo on a store in memory: each
// key's merge rule, the days as the corner writes them, the device's date
// order, and an undo that meets what was played since the reset. (The
// corner's lines in the pack's words are tested through the runner.)
#include "screens/progress_history.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/memory_store.h"
#include "screens/corner_dates.h"
#include "screens/progress_reset.h"
#include "screens/progress_store.h"
#include "tests/support/test_runtime.h"

namespace {

using engine::DateOrder;
using engine::storage::Keep;

TEST(ProgressHistory, EveryHistoryKeyMeetsAnotherCopysByItsRule) {
  struct Case {
    const char* key;
    int mine, saved;
    Keep keep;
  };
  for (const Case c :
       {Case{"first123", 20822, 20820, Keep::kSaved}, Case{"first123", 20820, 20822, Keep::kMine},
        Case{"last264", 20822, 20820, Keep::kMine}, Case{"times11", 2, 5, Keep::kSaved},
        Case{"minutes0", 20822 * 1440 + 3, 20822 * 1440 + 9, Keep::kSaved},
        Case{"minutes29", 20823 * 1440 + 1, 20793 * 1440 + 90, Keep::kMine},
        // The progress records keep their own rule.
        Case{"levels11", 1, 0, Keep::kMine},
        // Not a letter and level, or not a slot: the last writer.
        Case{"first271", 1, 2, Keep::kEither}, Case{"first15", 1, 2, Keep::kEither},
        Case{"first011", 1, 2, Keep::kEither}, Case{"minutes30", 1, 2, Keep::kEither},
        Case{"minutes07", 1, 2, Keep::kEither}, Case{"undo-first11", 1, 2, Keep::kEither},
        Case{"volume", 1, 2, Keep::kEither}}) {
    const engine::storage::MergeRules rules =
        progress::isProgressKey(c.key) ? progress::mergeRules() : history::mergeRules();
    EXPECT_EQ(rules.keep(c.key, c.mine, c.saved), c.keep) << c.key;
  }
  // The letters' history starts afresh with the records at a reset, by the
  // history store's own generation.
  const auto inGeneration = history::mergeRules().inGeneration;
  for (const char* key : {"first11", "last264", "times34"}) EXPECT_TRUE(inGeneration(key));
  for (const char* key : {"levels11", "minutes3", "undo-levels11", "undo-day"}) {
    EXPECT_FALSE(inGeneration(key));
  }
  EXPECT_FALSE(progress::mergeRules().inGeneration("first11")) << "not in the settings";
}

constexpr char kMonths[] = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec";

TEST(CornerDates, DaysAsTheDeviceWritesThem) {
  struct Case {
    int day;
    DateOrder order;
    const char* text;
  };
  for (const Case c : {Case{0, DateOrder::kDayMonthYear, "1 Jan 1970"},
                       Case{20823, DateOrder::kDayMonthYear, "5 Jan 2027"},
                       Case{20823, DateOrder::kMonthDayYear, "Jan 5, 2027"},
                       Case{20823, DateOrder::kYearMonthDay, "2027-01-05"},
                       Case{19782, DateOrder::kDayMonthYear, "29 Feb 2024"},
                       Case{20088, DateOrder::kDayMonthYear, "31 Dec 2024"}}) {
    EXPECT_EQ(screens::dayText(c.day, c.order, kMonths), c.text) << c.day;
  }
}

TEST(CornerDates, TheDateOrderOfALocale) {
  struct Case {
    const char* locale;
    DateOrder order;
  };
  for (const Case c :
       {Case{"en_US.UTF-8", DateOrder::kMonthDayYear}, Case{"en-US", DateOrder::kMonthDayYear},
        Case{"en_GB.UTF-8", DateOrder::kDayMonthYear}, Case{"de_DE", DateOrder::kDayMonthYear},
        Case{"ja_JP.UTF-8", DateOrder::kYearMonthDay}, Case{"C.UTF-8", DateOrder::kDayMonthYear},
        Case{"", DateOrder::kDayMonthYear}}) {
    EXPECT_EQ(engine::dateOrderOfLocale(c.locale), c.order) << c.locale;
  }
}

TEST(HistoryWithoutItsStore, ARunWithNoHistoryStoreKeepsTheHistoryInMemory) {
  testing_support::TestRuntime runtime;
  runtime.install();
  history::recordFinished(2, 1, 20823);
  EXPECT_EQ(history::readHistory()[2][1].timesFinished, 1);
  EXPECT_EQ(runtime.settings.getIntegerForKey("times21", -1), -1) << "not in the settings";
}

class HistoryStore : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.install([this](engine::runtime::Services& s) {
      s.settings = &store;
      s.history = &historyStore;
    });
    store.setMergeRules(progress::mergeRules());
    historyStore.setMergeRules(history::mergeRules());
  }
  void TearDown() override { engine::runtime::shutdown(); }

  testing_support::TestRuntime runtime;
  engine::storage::MemoryStore store;
  engine::storage::MemoryStore historyStore;
};

TEST_F(HistoryStore, FinishingKeepsTheFirstDayTheLastDayAndTheCount) {
  history::recordFinished(3, 2, 20823);
  history::recordFinished(3, 2, 20825);
  history::recordFinished(3, 2, 20824);  // a clock set back keeps the days in order
  const history::Activity activity = history::readHistory()[3][2];
  EXPECT_EQ(activity.firstDay, 20823);
  EXPECT_EQ(activity.lastDay, 20825);
  EXPECT_EQ(activity.timesFinished, 3);
}

TEST_F(HistoryStore, MinutesKeepToTheirDayForThirtyDays) {
  history::recordMinute(20823, 1, 1);
  history::recordMinute(20823, 1, 0);
  EXPECT_EQ(history::minutesOn(20823), 2);
  EXPECT_EQ(history::readHistory()[1][1].lastDay, 20823);
  // Thirty days on, the slot is the new day's: the old minutes are gone.
  history::recordMinute(20853, 0, 0);
  EXPECT_EQ(history::minutesOn(20853), 1);
  EXPECT_EQ(history::minutesOn(20823), 0);
}

TEST_F(HistoryStore, BadValuesAreDroppedOneByOne) {
  historyStore.setIntegerForKey("first11", 20822);
  historyStore.setIntegerForKey("last11", -3);
  historyStore.setIntegerForKey("times11", 0);
  historyStore.setIntegerForKey("minutes5", 20823 * 1440 + 4);  // slot 3's day in slot 5
  historyStore.setIntegerForKey("times12", 2);
  EXPECT_EQ(history::dropBadValues(), 3);
  const auto history = history::readHistory();
  EXPECT_EQ(history[1][1].firstDay, 20822);
  EXPECT_EQ(history[1][1].lastDay, 0);
  EXPECT_EQ(history[1][2].timesFinished, 2);
  EXPECT_EQ(historyStore.getIntegerForKey("last11", -1), -1);
}

TEST_F(HistoryStore, AnUndoMeetsWhatWasPlayedSinceTheReset) {
  store.setIntegerForKey("levels11", 1);
  history::recordFinished(1, 1, 20820);
  history::recordFinished(1, 1, 20821);
  progress::resetKeepingUndo(20823);
  EXPECT_EQ(store.getIntegerForKey("levels11"), 0);
  EXPECT_TRUE(progress::canUndo(20823));
  EXPECT_FALSE(progress::canUndo(20824));
  // Played again after the reset, then undone.
  store.setIntegerForKey("levels12", 2);
  history::recordFinished(1, 1, 20823);
  EXPECT_FALSE(progress::undoReset(20824)) << "not the day of the reset";
  ASSERT_TRUE(progress::undoReset(20823));
  EXPECT_EQ(store.getIntegerForKey("levels11"), 1);
  EXPECT_EQ(store.getIntegerForKey("levels12"), 2);
  const history::Activity activity = history::readHistory()[1][1];
  EXPECT_EQ(activity.firstDay, 20820);
  EXPECT_EQ(activity.lastDay, 20823);
  EXPECT_EQ(activity.timesFinished, 2);
  EXPECT_FALSE(progress::canUndo(20823));
  EXPECT_EQ(historyStore.getIntegerForKey("undo-levels11", -1), -1);
  // The settings hold only the records and their generation.
  EXPECT_EQ(store.getIntegerForKey("first11", -1), -1);
  EXPECT_EQ(store.getIntegerForKey("undo-day", -1), -1);
}

}  // namespace
