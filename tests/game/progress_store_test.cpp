/*
 * Checks the saved progress that decides which letters are open: how a record's key is built,
 * which records open the next letter, and what finishing activities writes. The fixture installs
 * an in-memory store as the settings service, so tests plant records and read them back directly.
 * Its log sink counts "remain level" lines, which tells the table test how many records were
 * accepted even when they open no letter.
 */
#include "screens/progress_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/storage/memory_store.h"
#include "shell/globals.h"
#include "tests/support/test_runtime.h"

namespace {

class ProgressStore : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.install([this](engine::runtime::Services& s) { s.settings = &store; });
    engine::setLogSink([this](std::string_view line) {
      if (line == "remain level") ++remainLines;
    });
  }
  void TearDown() override {
    // The sink captures the fixture, so it has to go before the fixture's members are destroyed.
    engine::setLogSink({});
    engine::runtime::shutdown();
  }

  std::vector<int> openLetters() {
    std::vector<int> open;
    const auto letters = progress::readOpenLetters();
    // Letters count from 1, so slot 0 is never looked at.
    for (int n = 1; n <= progress::kLetters; ++n) {
      if (letters[n]) open.push_back(n);
    }
    return open;
  }

  testing_support::TestRuntime runtime;
  engine::storage::MemoryStore store;
  int remainLines = 0;
};

TEST_F(ProgressStore, KeysNameLetterThenLevelInPlainDecimal) {
  struct Case {
    int letter, level;
    const char* key;
  };
  for (const Case c :
       {Case{1, 1, "levels11"}, Case{12, 3, "levels123"}, Case{26, 4, "levels264"}}) {
    EXPECT_EQ(progress::progressKey(c.letter, c.level), c.key);
  }
}

TEST_F(ProgressStore, OpeningFollowsWellFormedRecordsOfThePreviousLetter) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> records;
    std::vector<int> open;
    int remainLines;
  };
  // A record counts when its value equals the level in its key: "levels34" holding 4 opens letter
  // 4, while "levels24" holding 3 opens nothing and logs nothing.
  const std::vector<Case> cases = {
      {"fresh installation", {}, {1}, 0},
      {"tracing of letter 1", {{"levels11", 1}}, {1, 2}, 1},
      {"guess the object of letter 3", {{"levels34", 4}}, {1, 4}, 1},
      {"value differs from the key's level", {{"levels24", 3}}, {1}, 0},
      {"records of letter 26 open nothing", {{"levels261", 1}, {"levels264", 4}}, {1}, 2},
      {"opening is not chained", {{"levels51", 1}}, {1, 6}, 1},
      {"every activity of letter 5",
       {{"levels51", 1}, {"levels52", 2}, {"levels53", 3}, {"levels54", 4}},
       {1, 6},
       4},
  };
  for (const Case& c : cases) {
    // A new store for each row keeps one row's records from opening letters in the next.
    engine::storage::MemoryStore fresh;
    runtime.install([&fresh](engine::runtime::Services& s) { s.settings = &fresh; });
    remainLines = 0;
    for (const auto& [key, value] : c.records) fresh.setIntegerForKey(key, value);
    EXPECT_EQ(openLetters(), c.open) << c.name;
    EXPECT_EQ(remainLines, c.remainLines) << c.name;
  }
}

TEST_F(ProgressStore, RecordingWritesUnderTheCurrentLevelAndRaisesItForTheChain) {
  which_alphabate_select = 5;
  which_level = 1;
  // The level is set just once, before the loop: each of the first three calls must raise it for
  // the next record to get its own key.
  for (int activity = 1; activity <= 4; ++activity) progress::recordCompletion(activity);
  for (int level = 1; level <= 4; ++level) {
    EXPECT_EQ(store.getIntegerForKey(progress::progressKey(5, level)), level);
  }
  EXPECT_EQ(which_level, 4);  // the last activity leaves it alone
}

}  // namespace
