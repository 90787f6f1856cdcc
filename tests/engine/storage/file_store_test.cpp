// FileStore against damaged files, leftovers of crashed writes and failing
// flushes.
#include "engine/storage/file_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "engine/storage/settings_file_format.h"
#include "storage_test_support.h"

namespace engine::storage {
namespace {

using testing::LogCapture;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

namespace fs = std::filesystem;

const SettingsRecords kGoodRecords = {{"levels11", 1}, {"levels12", 2}, {"levels264", 4}};

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// Sets a value, flushes, and checks that the file can be read back without
// complaint.
void expectNextFlushWritesAGoodFile(FileStore& store) {
  store.setIntegerForKey("levels21", 1);
  store.flush();
  LogCapture log;
  FileStore reopened(store.path());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(reopened.getIntegerForKey("levels21"), 1);
}

TEST(FileStoreDamage, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string good = formatSettingsFile(kGoodRecords);
  std::string badChecksum = good;
  badChecksum[good.find("levels12 2") + 9] = '3';
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage", "levels11=1\nlevels12=2\n"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"trailer cut off", good.substr(0, good.find("end "))},
      {"bad checksum", badChecksum},
      {"empty file", ""},
      {"binary junk", std::string("\0\x01\xfe\xff\n\x7f junk\0\n", 14)},
      {"wrong version", "brightpath-settings 9\nlevels11 1\nend 1 00000000\n"},
      {"oversized", std::string(kMaxSettingsFileSize + 100, '\n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("settings");
    writeBytes(path, c.bytes);

    LogCapture log;
    FileStore store(path);
    for (const auto& [key, value] : kGoodRecords) EXPECT_EQ(store.getIntegerForKey(key), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(contains(log.lines()[0], "damaged")) << log.lines()[0];
    EXPECT_TRUE(contains(log.lines()[0], path)) << log.lines()[0];
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(readBytes(path + ".damaged-1"), c.bytes);
    log.clear();

    expectNextFlushWritesAGoodFile(store);
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST(FileStoreDamage, EarlierDamagedCopiesAreNeverOverwritten) {
  TempDir dir;
  const std::string path = dir.file("settings");
  writeBytes(path + ".damaged-1", "first");
  writeBytes(path + ".damaged-2", "second");
  writeBytes(path, "third");
  LogCapture log;
  FileStore store(path);
  EXPECT_EQ(readBytes(path + ".damaged-1"), "first");
  EXPECT_EQ(readBytes(path + ".damaged-2"), "second");
  EXPECT_EQ(readBytes(path + ".damaged-3"), "third");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(contains(log.lines()[0], path + ".damaged-3")) << log.lines()[0];
}

TEST(FileStoreDamage, SomethingOtherThanAFileIsSetAsideToo) {
  TempDir dir;
  const std::string path = dir.file("settings");
  fs::create_directory(path);
  writeBytes(path + "/inside", "kept");
  LogCapture log;
  FileStore store(path);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(contains(log.lines()[0], "not a regular file")) << log.lines()[0];
  EXPECT_EQ(readBytes(path + ".damaged-1/inside"), "kept");
  log.clear();
  expectNextFlushWritesAGoodFile(store);
}

TEST(FileStore, MissingFileIsAnEmptyStoreWithoutComplaint) {
  TempDir dir;
  writeBytes(dir.file("file"), "x");
  for (const char* name : {"settings", "no-folder/settings", "file/settings"}) {
    LogCapture log;
    FileStore store(dir.file(name));
    EXPECT_EQ(store.getIntegerForKey("levels11"), 0) << name;
    EXPECT_TRUE(log.lines().empty()) << name << ": " << log.lines().front();
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"file"});
}

TEST(FileStore, TempFilesOfACrashedWriteAreRemoved) {
  TempDir dir;
  const std::string path = dir.file("settings");
  writeBytes(path, formatSettingsFile(kGoodRecords));
  writeBytes(path + ".tmp-a1B2c3", "brightpath-settings 1\nlev");
  writeBytes(path + ".tmp-zzzzzz", "");
  // Not names this store's writes produce: left alone.
  writeBytes(path + ".tmp-toolong", "x");
  writeBytes(dir.file("other.tmp-a1B2c3"), "x");

  FileStore store(path);
  EXPECT_EQ(store.getIntegerForKey("levels12"), 2);
  EXPECT_EQ(dir.entries(),
            (std::vector<std::string>{"other.tmp-a1B2c3", "settings", "settings.tmp-toolong"}));
}

// Ways a flush can fail, each with its repair. After a failed flush the
// values must still be in memory, nothing half-written may be left behind,
// and once repaired the next flush must save everything.
struct FlushFailureCase {
  const char* name;
  std::function<void(const TempDir&)> breakIt;
  std::function<void(const TempDir&)> repair;
  bool keepsPreviousFile;
};

void limitFileSize(rlim_t bytes) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  limit.rlim_cur = std::min(bytes, limit.rlim_max);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

TEST(FileStoreFlushFailure, ValuesSurviveAndTheNextFlushRetries) {
  const FlushFailureCase cases[] = {
      {"folder removed", [](const TempDir& dir) { fs::remove_all(dir.path()); },
       [](const TempDir& dir) { fs::create_directory(dir.path()); }, false},
      {"disk full",
       [](const TempDir&) {
         std::signal(SIGXFSZ, SIG_IGN);
         limitFileSize(64);
       },
       [](const TempDir&) {
         limitFileSize(RLIM_INFINITY);
         std::signal(SIGXFSZ, SIG_DFL);
       },
       true},
      {"folder in the file's place",
       [](const TempDir& dir) {
         fs::remove(dir.file("settings"));
         fs::create_directory(dir.file("settings"));
         writeBytes(dir.file("settings/inside"), "x");
       },
       [](const TempDir& dir) { fs::remove_all(dir.file("settings")); }, false},
  };
  for (const FlushFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("settings");
    FileStore store(path);
    store.setIntegerForKey("levels11", 1);
    store.flush();
    const std::string previous = readBytes(path);

    c.breakIt(dir);
    for (int letter = 1; letter <= 26; ++letter) {
      store.setIntegerForKey("levels" + std::to_string(letter) + "2", 2);
    }
    LogCapture log;
    store.flush();
    const auto afterFailure = fs::exists(dir.path()) ? dir.entries() : std::vector<std::string>{};
    const std::string fileAfterFailure = c.keepsPreviousFile ? readBytes(path) : "";
    c.repair(dir);

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(contains(log.lines()[0], "could not save")) << log.lines()[0];
    for (const std::string& name : afterFailure) EXPECT_FALSE(contains(name, ".tmp-")) << name;
    if (c.keepsPreviousFile) {
      EXPECT_EQ(fileAfterFailure, previous);
    }
    EXPECT_EQ(store.getIntegerForKey("levels11"), 1);
    EXPECT_EQ(store.getIntegerForKey("levels262"), 2);

    log.clear();
    store.flush();
    EXPECT_TRUE(log.lines().empty());
    FileStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("levels11"), 1);
    EXPECT_EQ(reopened.getIntegerForKey("levels262"), 2);
  }
}

}  // namespace
}  // namespace engine::storage
