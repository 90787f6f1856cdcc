// Two copies of the program sharing one store file: each keeps the other's
// records, the owner's rule decides between their values, a reset in one
// holds in the other, and one starting while the other saves takes nothing
// from that save.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/storage/file_io.h"
#include "engine/storage/file_store.h"
#include "engine/storage/settings_file_format.h"
#include "storage_test_support.h"

namespace engine::storage {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

namespace fs = std::filesystem;

bool isRecord(std::string_view key) { return key.starts_with("p"); }

MergeRules wellFormedRule() {
  MergeRules rules;
  rules.keep = [](std::string_view key, int mine, int saved) {
    if (!isRecord(key)) return Keep::kEither;
    const int wanted = key.back() - '0';
    if (mine == wanted) return Keep::kMine;
    return saved == wanted ? Keep::kSaved : Keep::kEither;
  };
  return rules;
}

MergeRules generationRules() {
  MergeRules rules = wellFormedRule();
  rules.generationKey = "gen";
  rules.inGeneration = isRecord;
  return rules;
}

SettingsRecords fileRecords(const std::string& path) {
  std::string error;
  const auto records = parseSettingsFile(readBytes(path), error);
  EXPECT_TRUE(records) << error;
  return records ? *records : SettingsRecords{};
}

// Two copies of the program on one file: each flush merges with what the
// other saved, so neither drops the other's records.
TEST(FileStoreSharing, TwoCopiesKeepEachOthersRecords) {
  TempDir dir;
  const std::string path = dir.file("settings");
  writeBytes(path, formatSettingsFile({{"levels11", 1}}));
  FileStore b(path);
  FileStore a(path);
  a.setIntegerForKey("levels21", 1);
  a.flush();
  b.setIntegerForKey("levels31", 1);
  b.flush();

  std::string error;
  const SettingsRecords all = {{"levels11", 1}, {"levels21", 1}, {"levels31", 1}};
  EXPECT_EQ(parseSettingsFile(readBytes(path), error), all) << error;
  EXPECT_EQ(b.getIntegerForKey("levels21"), 1);
  a.setIntegerForKey("levels41", 1);
  a.flush();
  EXPECT_EQ(a.getIntegerForKey("levels31"), 1);
  EXPECT_EQ(FileStore(path).getIntegerForKey("levels41"), 1);
}

// A well-formed record ("pN" holding N, the rule here) wins over any other
// value whichever copy saved last; other keys go to the last writer.
TEST(FileStoreSharing, TheOwnersRuleDecidesBetweenTwoCopiesValues) {
  TempDir dir;
  const std::string path = dir.file("settings");
  FileStore a(path);
  FileStore b(path);
  a.setMergeRules(wellFormedRule());
  b.setMergeRules(wellFormedRule());
  a.setIntegerForKey("p1", 7);
  a.setIntegerForKey("p2", 2);
  a.setIntegerForKey("volume", 3);
  a.setIntegerForKey("untouched", 9);
  a.flush();
  b.setIntegerForKey("p1", 1);
  b.setIntegerForKey("p2", 5);
  b.setIntegerForKey("volume", 5);
  b.flush();
  a.setIntegerForKey("volume", 7);
  a.flush();

  std::string error;
  const SettingsRecords expected = {{"p1", 1}, {"p2", 2}, {"untouched", 9}, {"volume", 7}};
  EXPECT_EQ(parseSettingsFile(readBytes(path), error), expected) << error;
  EXPECT_EQ(a.getIntegerForKey("p1"), 1);
  EXPECT_EQ(b.getIntegerForKey("p2"), 2);
  EXPECT_EQ(b.getIntegerForKey("untouched"), 9);
}

// A removal (the grown-ups' progress reset) is saved as a removal: the merge
// does not bring the key back from the file, also when the other copy wrote
// it after this copy read the file; other keys are kept.
TEST(FileStoreSharing, ARemovedKeyStaysRemovedThroughTheMerge) {
  TempDir dir;
  const std::string path = dir.file("settings");
  writeBytes(path, formatSettingsFile({{"levels11", 1}, {"volume", 3}}));
  FileStore resetting(path);
  FileStore other(path);
  other.setIntegerForKey("levels21", 1);
  other.flush();
  for (const char* key : {"levels11", "levels21"}) resetting.removeKey(key);
  resetting.flush();

  std::string error;
  EXPECT_EQ(parseSettingsFile(readBytes(path), error), (SettingsRecords{{"volume", 3}})) << error;
  EXPECT_EQ(resetting.getIntegerForKey("levels21", -1), -1);
  // Once saved, the key can be written again like any other.
  resetting.setIntegerForKey("levels11", 1);
  resetting.flush();
  EXPECT_EQ(FileStore(path).getIntegerForKey("levels11"), 1);
}

// Copy B reads the store, copy A resets (removes the records, starts a new
// generation), B then earns a record: B's save leaves only that record of
// the group, and the others' keys as they were.
TEST(FileStoreSharing, AResetInOneCopyHoldsThroughTheOthersSave) {
  TempDir dir;
  const std::string path = dir.file("settings");
  writeBytes(path, formatSettingsFile({{"p1", 1}, {"p2", 2}, {"volume", 3}}));
  FileStore b(path);
  b.setMergeRules(generationRules());
  {
    FileStore a(path);
    a.setMergeRules(generationRules());
    for (const char* key : {"p1", "p2", "p3", "p4"}) a.removeKey(key);
    a.setIntegerForKey("gen", a.getIntegerForKey("gen") + 1);
    a.flush();
  }
  b.setIntegerForKey("p3", 3);
  b.flush();
  EXPECT_EQ(fileRecords(path), (SettingsRecords{{"gen", 1}, {"p3", 3}, {"volume", 3}}));
  EXPECT_EQ(b.getIntegerForKey("p1", -1), -1);

  // A copy that starts now sees the same.
  FileStore c(path);
  c.setMergeRules(generationRules());
  EXPECT_EQ(c.getIntegerForKey("p3"), 3);
  EXPECT_EQ(c.getIntegerForKey("p2", -1), -1);
}

// Another copy's save in progress: its folder lock held, its temporary file
// written but not yet renamed. A copy starting then waits for the save and
// leaves its temporary file alone, so the save ends as it should.
TEST(FileStoreSharing, ACopyStartingDuringAnothersSaveLeavesThatSaveAlone) {
  TempDir dir;
  const std::string path = dir.file("settings");
  writeBytes(path, formatSettingsFile({{"p1", 1}}));
  const std::string saving = path + ".tmp-Ab12Cd";
  std::optional<FileStore> starting;
  std::thread start;
  {
    const file_io::FolderLock otherCopysSave(path);
    writeBytes(saving, formatSettingsFile({{"p1", 1}, {"p2", 2}}));
    start = std::thread([&] { starting.emplace(path); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(fs::exists(saving)) << "the temporary file of a save in progress was removed";
    std::error_code error;
    fs::rename(saving, path, error);
    EXPECT_FALSE(error) << error.message();
  }
  start.join();
  // The starting copy read the finished save.
  ASSERT_TRUE(starting);
  EXPECT_EQ(starting->getIntegerForKey("p2"), 2);
}

}  // namespace
}  // namespace engine::storage
