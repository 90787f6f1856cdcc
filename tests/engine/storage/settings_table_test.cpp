// How the records of two copies meet in SettingsTable::merge: the owner's
// keep rule, the default (the last writer wins), removals, and a generation
// that a reset in one copy starts and the others follow.
#include "engine/storage/settings_table.h"

#include <gtest/gtest.h>

#include <optional>

namespace engine::storage {
namespace {

// A rule like a progress store's: "pN" is well formed when it holds N.
Keep keepWellFormed(std::string_view key, int mine, int saved) {
  if (!key.starts_with("p")) return Keep::kEither;
  const int wanted = key.back() - '0';
  if (mine == wanted) return Keep::kMine;
  if (saved == wanted) return Keep::kSaved;
  return Keep::kEither;
}

MergeRules progressLikeRules() {
  return {.keep = keepWellFormed, .generationKey = "gen", .inGeneration = [](std::string_view key) {
            return key.starts_with("p");
          }};
}

// A table that read `records` from the store, with `rules`.
SettingsTable tableHolding(const SettingsRecords& records, MergeRules rules = {}) {
  SettingsTable table;
  table.setMergeRules(std::move(rules));
  table.replace(records);
  return table;
}

TEST(SettingsTableMerge, TheKeepRuleDecidesInBothDirectionsAndTheLastWriterOtherwise) {
  struct Case {
    const char* name;
    std::string key;
    std::optional<int> setHere;  // set here since the last save, else read
    int held;                    // what this copy read, when not set here
    int saved;
    int expected;
  };
  const Case cases[] = {
      {"well formed here, larger saved", "p1", 1, 0, 7, 1},
      {"well formed here, smaller saved", "p3", 3, 0, -1, 3},
      {"well formed saved, larger here", "p1", 7, 0, 1, 1},
      {"well formed saved, read here", "p2", {}, 9, 2, 2},
      {"well formed here and only read", "p2", {}, 2, 5, 2},
      {"neither well formed, set here", "p1", 7, 0, 9, 7},
      {"neither well formed, read here", "p1", {}, 7, 9, 9},
      {"key outside the rule, set here", "volume", 3, 0, 5, 3},
      {"key outside the rule, read here", "volume", {}, 3, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsTable table = tableHolding({{c.key, c.held}}, progressLikeRules());
    if (c.setHere) table.set(c.key, *c.setHere);
    table.merge({{c.key, c.saved}});
    EXPECT_EQ(table.get(c.key, -99), c.expected);
  }
}

TEST(SettingsTableMerge, ADuplicateInADamagedFileFollowsTheSameRule) {
  const SettingsTable table = tableHolding({}, progressLikeRules());
  EXPECT_EQ(table.resolveDuplicate("p1", 1, 7), 1);
  EXPECT_EQ(table.resolveDuplicate("p1", 7, 1), 1);
  EXPECT_EQ(table.resolveDuplicate("p1", 7, 9), 9) << "neither: the later line";
  EXPECT_EQ(table.resolveDuplicate("volume", 3, 5), 5);
  EXPECT_EQ(table.resolveDuplicate("gen", 4, 2), 4) << "the counter keeps the higher";
}

TEST(SettingsTableMerge, WithoutRulesTheLastWriterWins) {
  SettingsTable table = tableHolding({{"a", 1}, {"b", 2}});
  table.set("a", 5);
  EXPECT_TRUE(table.merge({{"a", 3}, {"b", 4}, {"c", 6}}));
  EXPECT_EQ(table.records(), (SettingsRecords{{"a", 5}, {"b", 4}, {"c", 6}}));
}

// Copy B read the records, copy A reset them (a newer generation with none
// of them), then B earned p3: B's save keeps p3 and drops what it had read.
TEST(SettingsTableGeneration, ANewerGenerationDropsTheRecordsReadBeforeIt) {
  SettingsTable b =
      tableHolding({{"p1", 1}, {"p2", 2}, {"volume", 3}, {"other", 1}}, progressLikeRules());
  b.set("p3", 3);
  b.set("other", 2);
  EXPECT_TRUE(b.merge({{"gen", 1}, {"volume", 4}}));
  EXPECT_EQ(b.records(), (SettingsRecords{{"gen", 1}, {"other", 2}, {"p3", 3}, {"volume", 4}}));

  // Once saved and in step, the next merge is an ordinary one.
  b.markSaved();
  EXPECT_TRUE(b.merge({{"gen", 1}, {"p1", 1}, {"p3", 3}}));
  EXPECT_EQ(b.get("p1", 0), 1);
}

TEST(SettingsTableGeneration, RecordsOfAnOlderGenerationAreNotTakenIn) {
  // This copy reset (generation 2); the store still holds generation 1's.
  SettingsTable a = tableHolding({{"gen", 1}, {"p1", 1}, {"volume", 3}}, progressLikeRules());
  a.remove("p1");
  a.set("gen", 2);
  a.markSaved();
  a.set("p4", 4);
  a.merge({{"gen", 1}, {"p1", 1}, {"p2", 2}, {"volume", 5}});
  EXPECT_EQ(a.records(), (SettingsRecords{{"gen", 2}, {"p4", 4}, {"volume", 5}}));
}

TEST(SettingsTableGeneration, TheCounterKeepsTheHigherValueAndAbsentIsZero) {
  SettingsTable table = tableHolding({{"gen", 3}, {"p1", 1}}, progressLikeRules());
  table.merge({{"p1", 1}, {"p2", 2}});  // generation 0: older
  EXPECT_EQ(table.records(), (SettingsRecords{{"gen", 3}, {"p1", 1}}));
  table.set("gen", 4);
  table.merge({{"gen", 6}});
  EXPECT_EQ(table.records(), (SettingsRecords{{"gen", 6}})) << "p1 was only read";
}

}  // namespace
}  // namespace engine::storage
