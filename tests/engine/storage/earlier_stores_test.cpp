// Moving the store: records an earlier start kept elsewhere are taken in
// once, and a reset afterwards is not undone by them.
#include "engine/storage/earlier_stores.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/settings_file_format.h"
#include "engine/storage/user_data_path.h"
#include "storage_test_support.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempDir;

// Reads the file itself and not a FileStore, so it shows what is on disk. If parsing fails, the
// expectation is recorded and an empty set is returned, so the caller can carry on.
SettingsRecords recordsIn(const std::string& path) {
  std::string error;
  const auto records = parseSettingsFile(testing::readBytes(path), error);
  EXPECT_TRUE(records) << path << ": " << error;
  return records.value_or(SettingsRecords{});
}

void writeStore(const std::string& path, const SettingsRecords& records) {
  fs::create_directories(fs::path(path).parent_path());
  testing::writeBytes(path, formatSettingsFile(records));
}

TEST(EarlierStores, TakesInWhatTheStoreLacksAndRemovesTheEarlierFile) {
  TempDir dir;
  const std::string now = dir.file("state/settings"), before = dir.file("data/settings");
  writeStore(now, {{"levels11", 1}, {"music", 0}});
  // Of these four, levels11 and music are already in the store and keep 1 and 0; levels21 and
  // levels31 are new, which makes the 2 records in the log line.
  writeStore(before, {{"levels11", 7}, {"levels21", 1}, {"levels31", 1}, {"music", 1}});
  FileStore store(now);
  LogCapture log;

  takeInEarlierStores(store, {before});

  // A key both hold keeps the store's value; the others come across.
  const SettingsRecords expected{{"levels11", 1}, {"levels21", 1}, {"levels31", 1}, {"music", 0}};
  // The test never flushes: the records must already be on disk when the call returns, because the
  // earlier file is deleted.
  EXPECT_EQ(recordsIn(now), expected);
  EXPECT_EQ(store.getIntegerForKey("levels31"), 1);
  EXPECT_FALSE(fs::exists(before));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("took in 2 records"), std::string::npos) << log.lines()[0];
}

TEST(EarlierStores, ADamagedEarlierFileGivesItsGoodRecordsAndIsKeptAside) {
  TempDir dir;
  const std::string now = dir.file("state/settings"), before = dir.file("data/settings");
  writeStore(before, {{"levels11", 1}, {"levels21", 1}});
  // One good record and one unreadable line follow the two records. All three good ones are taken
  // in, and the file is renamed, not deleted, so the bad line is not lost.
  testing::writeBytes(before, testing::readBytes(before) + "levels31 1\nnot a record\n");
  fs::create_directories(dir.file("state"));
  FileStore store(now);
  LogCapture log;

  takeInEarlierStores(store, {before});

  EXPECT_EQ(recordsIn(now), (SettingsRecords{{"levels11", 1}, {"levels21", 1}, {"levels31", 1}}));
  EXPECT_FALSE(fs::exists(before));
  EXPECT_TRUE(fs::exists(before + ".damaged-1"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("damaged"), std::string::npos) << log.lines()[0];
}

TEST(EarlierStores, NothingMovesWhenTheStoreCannotKeepIt) {
  TempDir dir;
  const std::string before = dir.file("data/settings");
  writeStore(before, {{"levels11", 1}});
  fs::create_directories(dir.file("a folder"));
  // The path names a folder, so the store cannot write there and holds its values in memory only.
  // Removing the earlier file would then lose the records when the program ends.
  FileStore memoryOnly(dir.file("a folder"));
  ASSERT_TRUE(memoryOnly.isMemoryOnly());

  takeInEarlierStores(memoryOnly, {before});

  EXPECT_EQ(recordsIn(before), (SettingsRecords{{"levels11", 1}}));
}

// Sets a variable for the scope, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // An empty old_ means the variable was not set before, so it is removed again, not set to an
  // empty value.
  ~ScopedEnv() { old_ ? (void)::setenv(name_, old_->c_str(), 1) : (void)::unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Each start as the desktop program makes it: the location, the store, the
// earlier stores taken in.
struct Start {
  // The store is opened at location.path, so location must stay declared before store.
  explicit Start(const char* app) : location(settingsLocation(app)), store(location.path) {
    takeInEarlierStores(store, location.earlier);
  }
  SettingsLocation location;
  FileStore store;
};

TEST(EarlierStores, AStartAfterOneOnAnUnusableStateFolderTakesItsProgressIn) {
  TempDir dir;
  ScopedEnv state("XDG_STATE_HOME", dir.file("state"));
  ScopedEnv data("XDG_DATA_HOME", dir.file("data"));
  ScopedEnv home("HOME", dir.file("home"));
  // A plain file sits where the state folder should be, so no folder can be made below it and the
  // first start falls back to .local/state under HOME.
  testing::writeBytes(dir.file("state"), "not a folder");  // as a read-only one refuses
  writeStore(dir.file("data/brightpath/settings"), {{"levels11", 1}});  // an earlier version's
  {
    LogCapture log;
    Start first("brightpath");
    EXPECT_EQ(first.location.path, dir.file("home/.local/state/brightpath/settings"));
    EXPECT_EQ(first.store.getIntegerForKey("levels11"), 1);
    // Progress made during the fallback; together with levels11 from the data folder, it must
    // follow the store when it moves.
    first.store.setIntegerForKey("levels21", 1);
    first.store.flush();
  }
  // With the file out of the way the state folder can be used again, so the next start puts its
  // store there and finds the fallback one as an earlier store.
  fs::remove(dir.file("state"));
  {
    LogCapture log;
    Start later("brightpath");
    EXPECT_EQ(later.location.path, dir.file("state/brightpath/settings"));
    EXPECT_EQ(later.store.getIntegerForKey("levels11"), 1);
    EXPECT_EQ(later.store.getIntegerForKey("levels21"), 1);
    // A reset now holds: nothing is left elsewhere to bring the records back.
    later.store.removeKey("levels11");
    later.store.removeKey("levels21");
    later.store.flush();
  }
  LogCapture log;
  Start afterReset("brightpath");
  EXPECT_TRUE(afterReset.location.earlier.empty());
  // The default of -1 tells a key that is absent from one stored as 0.
  EXPECT_EQ(afterReset.store.getIntegerForKey("levels11", -1), -1);
  EXPECT_EQ(afterReset.store.getIntegerForKey("levels21", -1), -1);
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
}  // namespace engine::storage
