// Round trips through both store backends; the file backend is also checked
// after reopening its file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/storage/file_store.h"
#include "engine/storage/memory_store.h"
#include "engine/storage/settings_key.h"
#include "progress_keys.h"
#include "storage_test_support.h"

namespace engine::storage {
namespace {

using testing::LogCapture;
using testing::TempDir;

struct Read {
  std::string key;
  int defaultValue;
  int expected;
};

// The fields are filled by position, so their order matters to the table below; cases that remove
// nothing leave out the last one.
struct RoundTripCase {
  const char* name;
  std::vector<std::pair<std::string, int>> sets;
  std::vector<Read> reads;
  std::vector<std::string> removes = {};  // after the sets
};

std::vector<RoundTripCase> roundTripCases() {
  const std::string longestKey(kMaxSettingsKeyLength, 'k');
  RoundTripCase manyKeys{"all progress keys", {}, {}};
  // The 104 keys get the distinct values -52 to 51, so a value stored under the wrong key shows
  // up. The default of 99 lies outside that range and cannot pass for a stored value.
  int value = -52;
  for (const std::string& key : testing::progressKeys()) {
    manyKeys.sets.emplace_back(key, value);
    manyKeys.reads.push_back({key, 99, value});
    ++value;
  }
  // Removal is also tried on keys that are absent: "never" was not set, and the last small case
  // removes "levels11" twice.
  return {
      {"absent key reads 0", {}, {{"levels11", 0, 0}}},
      {"absent key reads the default", {{"other", 1}}, {{"levels11", -7, -7}}},
      {"stored zero beats the default", {{"levels11", 0}}, {{"levels11", 5, 0}}},
      {"overwrite keeps the last value", {{"levels11", 1}, {"levels11", 3}}, {{"levels11", 0, 3}}},
      {"negative value", {{"levels24", -3}}, {{"levels24", 0, -3}}},
      {"extreme values",
       {{"min", INT_MIN}, {"max", INT_MAX}},
       {{"min", 0, INT_MIN}, {"max", 0, INT_MAX}}},
      {"keys differ by one character",
       {{"levels1", 1}, {"levels11", 2}, {"Levels11", 3}},
       {{"levels1", 0, 1}, {"levels11", 0, 2}, {"Levels11", 0, 3}, {"levels", 0, 0}}},
      {"longest and oddest keys",
       {{longestKey, 8}, {"!#$%&'()*+,-./:;<>?@[\\]^_`{|}~", 9}},
       {{longestKey, 0, 8}, {"!#$%&'()*+,-./:;<>?@[\\]^_`{|}~", 0, 9}}},
      {"a removed key reads as absent, the others stay",
       {{"levels11", 1}, {"levels12", 2}, {"other", 5}},
       {{"levels11", -1, -1}, {"levels12", 0, 2}, {"other", 0, 5}, {"never", 0, 0}},
       {"levels11", "never"}},
      {"everything removed", {{"levels11", 1}}, {{"levels11", 4, 4}}, {"levels11", "levels11"}},
      manyKeys,
  };
}

void applySets(SettingsStore& store, const RoundTripCase& c) {
  // Sets run in list order, so for a repeated key the later value wins. Nothing is flushed here;
  // the callers do that, so they can read both before and after.
  for (const auto& [key, value] : c.sets) store.setIntegerForKey(key, value);
  for (const std::string& key : c.removes) store.removeKey(key);
}

// The same reads are repeated at several points of a test, and the stage tells in a failure
// message which pass went wrong.
void expectReads(SettingsStore& store, const RoundTripCase& c, const char* stage) {
  for (const Read& read : c.reads) {
    EXPECT_EQ(store.getIntegerForKey(read.key, read.defaultValue), read.expected)
        << c.name << ", " << stage << ", key " << read.key;
  }
}

TEST(SettingsStoreRoundTrip, MemoryStore) {
  for (const RoundTripCase& c : roundTripCases()) {
    MemoryStore store;
    applySets(store, c);
    expectReads(store, c, "before flush");
    store.flush();
    expectReads(store, c, "after flush");
  }
}

TEST(SettingsStoreRoundTrip, FileStoreBeforeAndAfterReopening) {
  for (const RoundTripCase& c : roundTripCases()) {
    TempDir dir;
    const std::string path = dir.file("settings");
    // Installed before the store is opened, so a log line from opening a path with no file yet,
    // from a flush or from reopening fails the case.
    LogCapture log;
    {
      // The inner scope destroys this store before the path is opened again, so the reopened one
      // must get its values from the file.
      FileStore store(path);
      applySets(store, c);
      expectReads(store, c, "before flush");
      store.flush();
      expectReads(store, c, "after flush");
    }
    FileStore reopened(path);
    expectReads(reopened, c, "reopened");
    // The message is evaluated on failure alone, when there is at least one line for front() to
    // return.
    EXPECT_TRUE(log.lines().empty()) << c.name << ": " << log.lines().front();
  }
}

TEST(FileStore, SetsWithoutFlushNeverReachTheFile) {
  TempDir dir;
  const std::string path = dir.file("settings");
  {
    FileStore store(path);
    store.setIntegerForKey("levels11", 1);
  }
  // Neither opening the store nor destroying it with an unsaved change may create the file.
  EXPECT_FALSE(std::filesystem::exists(path));
  {
    FileStore store(path);
    EXPECT_EQ(store.getIntegerForKey("levels11"), 0);
    store.setIntegerForKey("levels11", 2);
    store.flush();
    // These two changes come after the flush and are dropped with the store: the file keeps 2 for
    // "levels11" and has no "levels12", which then reads as 0.
    store.setIntegerForKey("levels11", 3);
    store.setIntegerForKey("levels12", 4);
  }
  FileStore reopened(path);
  EXPECT_EQ(reopened.getIntegerForKey("levels11"), 2);
  EXPECT_EQ(reopened.getIntegerForKey("levels12"), 0);
}

TEST(FileStore, FlushRewritesTheFileOnlyAfterAChange) {
  TempDir dir;
  const std::string path = dir.file("settings");
  FileStore store(path);
  store.flush();
  EXPECT_FALSE(std::filesystem::exists(path)) << "an empty new store has nothing to save";

  store.setIntegerForKey("levels11", 1);
  store.flush();
  // Each write renames a fresh file into place, so the inode tells rewrites apart.
  auto inode = [&] {
    // Zero-initialised because a failed stat does not stop the lambda, which would then return 0
    // instead of an indeterminate value.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_ino;
  };
  const auto first = inode();
  store.setIntegerForKey("levels11", 1);
  store.flush();
  EXPECT_EQ(inode(), first) << "setting an equal value changes nothing";
  store.setIntegerForKey("levels11", 2);
  store.flush();
  // The old file still exists while its replacement is written, so the two cannot share an inode
  // number.
  EXPECT_NE(inode(), first);
}

// Keys the file format could not hold: every backend ignores them with a log
// line, and the file stays readable.
TEST(SettingsStoreKeys, InvalidKeysAreLoggedAndIgnored) {
  // The NUL key needs its explicit length of 8, or it would shrink to the valid key "with". The
  // last key is one character over the limit; the round trips cover a key exactly at it.
  const std::string invalidKeys[] = {
      "",
      "with space",
      "with=equals",
      "with\nnewline",
      "with\rreturn",
      "with\ttab",
      std::string("with\0nul", 8),
      "caf\xc3\xa9",
      std::string(kMaxSettingsKeyLength + 1, 'k'),
  };
  TempDir dir;
  const std::string path = dir.file("settings");
  MemoryStore memory;
  // Held by pointer so that the store can be destroyed before its file is reopened, while the
  // memory store lives on.
  auto file = std::make_unique<FileStore>(path);
  for (SettingsStore* store : std::vector<SettingsStore*>{&memory, file.get()}) {
    store->setIntegerForKey("valid", 1);
    for (const std::string& key : invalidKeys) {
      // A new capture for each key keeps the counts apart. Captures must not overlap: the
      // destructor clears the log sink instead of restoring an earlier one.
      LogCapture log;
      store->setIntegerForKey(key, 5);
      EXPECT_EQ(store->getIntegerForKey(key, -1), -1) << key;
      // One line comes from the set and one from the get. This has to be an ASSERT because the
      // checks below index the first line.
      ASSERT_EQ(log.lines().size(), 2u) << key;
      EXPECT_NE(log.lines()[0].find("invalid key"), std::string::npos) << log.lines()[0];
      // The key "with\nnewline" would split its log line in two if it were printed unescaped.
      EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << "raw key in the log";
    }
    store->flush();
  }
  // The valid key set before the bad ones must be the sole record left.
  EXPECT_TRUE(memory.records() == (SettingsRecords{{"valid", 1}}));
  file.reset();
  LogCapture log;
  FileStore reopened(path);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(reopened.getIntegerForKey("valid"), 1);
}

}  // namespace
}  // namespace engine::storage
