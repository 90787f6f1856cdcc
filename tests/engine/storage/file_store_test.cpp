// FileStore against damaged files, paths that hold no settings file,
// leftovers of crashed writes, failing flushes and a second copy of the
// program sharing the file.
#include "engine/storage/file_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// No value here is 0, the answer for a missing key, so a lost record cannot pass for a kept one.
const SettingsRecords kGoodRecords = {{"levels11", 1}, {"levels12", 2}, {"levels264", 4}};

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// Sets a value, flushes, and checks that the file can be read back without
// complaint.
void expectNextFlushWritesAGoodFile(FileStore& store) {
  store.setIntegerForKey("levels21", 1);
  store.flush();
  // A capture takes the log sink over, and its end clears the sink instead of giving it back. A
  // caller's own capture therefore hears the set and the flush above, but nothing after this
  // point.
  LogCapture log;
  // A second store on the same path reads what reached the disk; asking the first one would only
  // show its memory.
  FileStore reopened(store.path());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(reopened.getIntegerForKey("levels21"), 1);
}

TEST(FileStoreDamage, DamagedFileIsKeptAsideAndItsGoodRecordsKept) {
  const std::string good = formatSettingsFile(kGoodRecords);
  std::string badChecksum = good;
  // "levels12 " is 9 characters long, so offset 9 is the digit of the value. The line stays a
  // well-formed record holding 3 instead of 2, and the checksum alone can tell that it changed.
  badChecksum[good.find("levels12 2") + 9] = '3';
  std::string crlf;
  for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string header = "brightpath-settings 1\n";
  struct Case {
    const char* name;
    std::string bytes;
    SettingsRecords kept;
    std::vector<std::string> logged;  // parts of the one log line
  };
  // What is kept is decided line by line: 99999999999 does not fit a 32-bit int, so levels12 is
  // dropped rather than clamped, while levels11 and levels13 around it stay. A repeated key counts
  // once. An unknown header or version keeps nothing, even when record lines follow it. The binary
  // case gives its length because a plain literal would end at its first zero byte.
  const Case cases[] = {
      {"garbage", "levels11=1\nlevels12=2\n", {}, {"unknown header", "empty settings"}},
      {"truncated", good.substr(0, good.size() / 2), {{"levels11", 1}}, {"cut short"}},
      {"trailer cut off", good.substr(0, good.find("end ")), kGoodRecords, {"3 good records"}},
      {"bad checksum",
       badChecksum,
       {{"levels11", 1}, {"levels12", 3}, {"levels264", 4}},
       {"checksum mismatch"}},
      {"CRLF line ends", crlf, kGoodRecords, {"3 good records"}},
      {"one duplicate key",
       header + "levels11 1\nlevels21 1\nlevels11 1\nend 3 00000000\n",
       {{"levels11", 1}, {"levels21", 1}},
       {"line 4: repeats levels11"}},
      {"one value out of range",
       header + "levels11 1\nlevels12 99999999999\nlevels13 3\nend 3 00000000\n",
       {{"levels11", 1}, {"levels13", 3}},
       {"line 3: value out of range or not a number (levels12)", "2 good records"}},
      {"one bad line among good ones",
       header + "levels11 1\nlevels 12 2\n\x01\xff\nlevels13 3\nend 3 00000000\n",
       {{"levels11", 1}, {"levels13", 3}},
       {"line 3: not a record, line 4: not a record"}},
      {"empty file", "", {}, {"empty file"}},
      {"binary junk", std::string("\0\x01\xfe\xff\n\x7f junk\0\n", 14), {}, {}},
      {"wrong version", "brightpath-settings 9\nlevels11 1\nend 1 00000000\n", {}, {"version 9"}},
      {"oversized", std::string(kMaxSettingsFileSize + 100, '\n'), {}, {"too large"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("settings");
    writeBytes(path, c.bytes);

    // The capture has to be in place before the store is built, since the damage is found and
    // logged during opening.
    LogCapture log;
    FileStore store(path);
    // Walks the full set, not the kept one, so records that should be gone are checked too: in the
    // truncated case levels12 and levels264 must both read 0.
    for (const auto& [key, value] : kGoodRecords) {
      const auto kept = c.kept.find(key);
      EXPECT_EQ(store.getIntegerForKey(key), kept == c.kept.end() ? 0 : kept->second) << key;
    }
    // Fatal on purpose: the checks below index the first line, which must exist.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(contains(log.lines()[0], "damaged")) << log.lines()[0];
    EXPECT_TRUE(contains(log.lines()[0], path)) << log.lines()[0];
    for (const std::string& part : c.logged) {
      EXPECT_TRUE(contains(log.lines()[0], part)) << part << " in " << log.lines()[0];
    }
    // The copy set aside has to match byte for byte, because the file at the store's own path has
    // been rewritten by now.
    EXPECT_EQ(readBytes(path + ".damaged-1"), c.bytes);
    log.clear();

    // The kept records are in a good file at once, before any flush.
    std::string error;
    // Comparing the whole set also covers kept keys outside kGoodRecords, such as levels13, and
    // shows that no extra key came in.
    EXPECT_EQ(parseSettingsFile(readBytes(path), error), c.kept) << error;
    EXPECT_TRUE(store.isSaved());
    expectNextFlushWritesAGoodFile(store);
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST(FileStoreDamage, EarlierDamagedCopiesAreNeverOverwritten) {
  TempDir dir;
  const std::string path = dir.file("settings");
  // Both low numbers are taken, so the store has to go on to the first free one, 3, for the new
  // copy.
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

// A crash (no flush, no destructor) right after a damaged file was set
// aside: the next start still finds its good records.
TEST(FileStoreDamage, TheGoodRecordsOutliveACrashRightAfterTheyWereKept) {
  TempDir dir;
  const std::string path = dir.file("settings");
  const std::string good = formatSettingsFile(kGoodRecords);
  // Without the trailer the file counts as damaged, yet its three records are whole.
  writeBytes(path, good.substr(0, good.find("end ")));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, which runs no destructors. That makes it a crash for the
  // store, and it also keeps the child's copy of dir from deleting the folder the parent still
  // needs.
  if (child == 0) {
    FileStore store(path);
    ::_exit(store.getIntegerForKey("levels264") == 4 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Starts after the child has ended, so silence here means that the child left a good file and
  // this start had nothing to repair.
  LogCapture log;
  FileStore next(path);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  for (const auto& [key, value] : kGoodRecords) EXPECT_EQ(next.getIntegerForKey(key), value) << key;
}

// Editors on some systems put a byte order mark in front of a file they
// save: the records behind it count as they stand.
TEST(FileStore, AByteOrderMarkInFrontOfTheFileIsIgnored) {
  const std::string bom = "\xef\xbb\xbf";
  std::string crlf;
  for (char c : formatSettingsFile(kGoodRecords))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  struct Case {
    const char* name;
    std::string bytes;
    // Whether opening should log one line. The mark alone does not count as damage; in the second
    // case the CRLF line ends do.
    bool damaged;
  };
  const Case cases[] = {
      {"a good file", bom + formatSettingsFile(kGoodRecords), false},
      {"with CRLF line ends too", bom + crlf, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("settings");
    writeBytes(path, c.bytes);
    LogCapture log;
    FileStore store(path);
    EXPECT_EQ(log.lines().size(), c.damaged ? 1u : 0u);
    for (const auto& [key, value] : kGoodRecords) {
      EXPECT_EQ(store.getIntegerForKey(key), value) << key;
    }
    expectNextFlushWritesAGoodFile(store);
  }
}

// A store file that is a symbolic link (to a synced folder, say) stays one:
// reads, saves and a damaged file's repair all reach the file it leads to.
TEST(FileStore, ASymbolicLinkIsWrittenThrough) {
  struct Case {
    const char* name;
    const char* link;    // relative to the folder
    const char* target;  // what the link holds, relative to the link's folder
    const char* file;    // the file reached, relative to the folder
    std::string before;  // its bytes before the store opens; empty: none
    SettingsRecords kept;
  };
  const std::string good = formatSettingsFile(kGoodRecords);
  const Case cases[] = {
      {"to a file elsewhere", "settings", "elsewhere/real", "elsewhere/real", good, kGoodRecords},
      {"through a second link", "settings", "hop", "elsewhere/real", good, kGoodRecords},
      {"to nothing yet", "settings", "elsewhere/real", "elsewhere/real", "", {}},
      {"to a damaged file", "settings", "elsewhere/real", "elsewhere/real",
       good.substr(0, good.find("end ")), kGoodRecords},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory(dir.path() / "elsewhere");
    const std::string file = dir.file(c.file);
    // With nothing to write the link leads nowhere, and the save has to create the file at the
    // link's target.
    if (!c.before.empty()) writeBytes(file, c.before);
    // Made for each case but followed only by the second, where the path runs settings, hop,
    // elsewhere/real.
    fs::create_symlink("elsewhere/real", dir.path() / "hop");
    const std::string link = dir.file(c.link);
    fs::create_symlink(c.target, link);

    LogCapture log;
    FileStore store(link);
    for (const auto& [key, value] : c.kept) EXPECT_EQ(store.getIntegerForKey(key), value) << key;
    store.setIntegerForKey("levels31", 1);
    store.flush();
    EXPECT_TRUE(store.isSaved());
    // Renaming a new file onto the link's own path would turn the link into a regular file, and
    // the target would keep its old records.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), c.target);
    SettingsRecords expected = c.kept;
    expected["levels31"] = 1;
    std::string error;
    EXPECT_EQ(parseSettingsFile(readBytes(file), error), expected) << error;
    // True for the damaged case alone. The copy set aside lies beside the file reached, in
    // elsewhere, not beside the link.
    if (c.before != good && !c.before.empty()) {
      EXPECT_EQ(readBytes(file + ".damaged-1"), c.before);
    }
    EXPECT_EQ(log.lines().size(), c.before.empty() || c.before == good ? 0u : 1u);
  }
}

// What stands at the store's path and is not a settings file we can read:
// never renamed, replaced or written; one log line; values kept in memory.
struct RefusedPathCase {
  const char* name;
  // Needs a free path: mkfifo and create_symlink fail where an entry already exists.
  std::function<void(const std::string& path)> make;
  const char* logged;
};

const RefusedPathCase kRefusedPaths[] = {
    {"a folder",
     [](const std::string& path) {
       fs::create_directory(path);
       writeBytes(path + "/inside", "kept");
     },
     "is a folder, not a settings file"},
    {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     "is a FIFO, not a settings file"},
    {"a device", [](const std::string& path) { fs::create_symlink("/dev/null", path); },
     "is a device, not a settings file"},
};

// The state of what stands at `path`, to see that nothing touched it.
std::string describeEntry(const std::string& path) {
  // stat follows links, so for the device case this describes /dev/null itself, not the link to
  // it.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "gone";
  // The inode number tells a file written in place from one replaced by renaming, even when the
  // bytes are equal.
  std::string text = std::to_string(info.st_mode) + " " + std::to_string(info.st_ino);
  // Contents are read for folders and regular files only; opening a FIFO for reading would block
  // until a writer came.
  if (S_ISDIR(info.st_mode)) text += " " + readBytes(path + "/inside");
  if (S_ISREG(info.st_mode)) text += " " + readBytes(path);
  return text;
}

void expectRefusedAndUntouched(const std::string& path, const LogCapture& log, FileStore& store,
                               const char* logged) {
  // Call this after the store has refused the path, with `log` holding that one line. The state is
  // taken here, so the comparison at the end covers the two flushes below.
  const std::string before = describeEntry(path);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(contains(log.lines()[0], path)) << log.lines()[0];
  EXPECT_TRUE(contains(log.lines()[0], logged)) << log.lines()[0];
  EXPECT_TRUE(contains(log.lines()[0], "left as it is")) << log.lines()[0];
  EXPECT_TRUE(store.isMemoryOnly());
  store.setIntegerForKey("levels31", 1);
  store.flush();
  // The second flush shows that the refusal is logged once, not again at each attempt.
  store.flush();
  EXPECT_EQ(store.getIntegerForKey("levels31"), 1);
  EXPECT_EQ(log.lines().size(), 1u) << log.lines().back();
  EXPECT_EQ(describeEntry(path), before);
}

TEST(FileStoreRefusal, WhatIsNotARegularFileIsLeftAlone) {
  for (const RefusedPathCase& c : kRefusedPaths) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("settings");
    c.make(path);
    LogCapture log;
    FileStore store(path);
    expectRefusedAndUntouched(path, log, store, c.logged);
    // Nothing may appear beside the entry either, such as a temporary file or a copy set aside.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"settings"});
  }
}

TEST(FileStoreRefusal, WhatTakesTheFilesPlaceBeforeAFlushIsLeftAlone) {
  for (const RefusedPathCase& c : kRefusedPaths) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("settings");
    FileStore store(path);
    store.setIntegerForKey("levels11", 1);
    store.flush();
    // The first flush made a regular file here, so this store has already saved normally when the
    // path changes under it.
    fs::remove(path);
    c.make(path);
    store.setIntegerForKey("levels21", 1);
    // Set up after the good save, so its one line has to come from the flush that meets the new
    // entry.
    LogCapture log;
    store.flush();
    expectRefusedAndUntouched(path, log, store, c.logged);
    // The file that held this value is gone; the store must still answer from memory.
    EXPECT_EQ(store.getIntegerForKey("levels11"), 1);
  }
}

// A file this user may not open (left by a run as another user): read in a
// child running as nobody when the tests run as root, who may open anything.
TEST(FileStoreRefusal, AFileThatCannotBeOpenedIsNeverOverwritten) {
  TempDir dir;
  // mkdtemp makes the folder for its owner alone. Another user needs read and execute rights to
  // get as far as the file, or the test would meet the folder's refusal instead of the file's.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const std::string path = dir.file("settings");
  const std::string contents = formatSettingsFile(kGoodRecords);
  writeBytes(path, contents);
  fs::permissions(path, fs::perms::none);
  const std::string before = describeEntry(path);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user is changed, the process may no longer change its group.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    LogCapture log;
    FileStore store(path);
    store.setIntegerForKey("levels31", 1);
    store.flush();
    // A failed expectation in the child would not count in the parent, so the findings travel as
    // exit codes: 10 for the switch of user, 11 for the log line, 12 for the memory-only state, 13
    // for the value.
    const bool said = log.lines().size() == 1 && contains(log.lines()[0], path) &&
                      contains(log.lines()[0], "cannot be read (Permission denied)") &&
                      contains(log.lines()[0], "left as it is");
    ::_exit(!said                                     ? 11
            : !store.isMemoryOnly()                   ? 12
            : store.getIntegerForKey("levels31") != 1 ? 13
                                                      : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(describeEntry(path), before);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"settings"});
}

TEST(FileStore, MissingFileIsAnEmptyStoreWithoutComplaint) {
  TempDir dir;
  // A regular file where the third path expects a folder: that open fails with "not a directory"
  // rather than "no such file", and both have to count as missing.
  writeBytes(dir.file("file"), "x");
  for (const char* name : {"settings", "no-folder/settings", "file/settings"}) {
    LogCapture log;
    FileStore store(dir.file(name));
    EXPECT_EQ(store.getIntegerForKey("levels11"), 0) << name;
    EXPECT_TRUE(log.lines().empty()) << name << ": " << log.lines().front();
  }
  // Merely opening a store creates neither the file nor its folder.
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
  // The suffix has the right form but follows another file's name. The one above has seven
  // characters where the removed ones have six.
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
  // Whether the last good file must still be there, unchanged, after the failure; false where the
  // break itself deletes it.
  bool keepsPreviousFile;
};

void limitFileSize(rlim_t bytes) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Lowers the soft limit only, so an unprivileged process can raise it again. Asking for
  // RLIM_INFINITY gives the hard limit. The limit holds for the whole process, not just for the
  // store's file.
  limit.rlim_cur = std::min(bytes, limit.rlim_max);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

TEST(FileStoreFlushFailure, ValuesSurviveAndTheNextFlushRetries) {
  const FlushFailureCase cases[] = {
      {"folder removed", [](const TempDir& dir) { fs::remove_all(dir.path()); },
       [](const TempDir& dir) { fs::create_directory(dir.path()); }, false},
      {"disk full",
       [](const TempDir&) {
         // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
         // lets the write fail with an error the store can report.
         std::signal(SIGXFSZ, SIG_IGN);
         // The 26 records added below need at least 11 bytes each, as in "levels12 2" and its line
         // end. That makes 286 bytes, well over 64.
         limitFileSize(64);
       },
       [](const TempDir&) {
         limitFileSize(RLIM_INFINITY);
         std::signal(SIGXFSZ, SIG_DFL);
       },
       true},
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
    // Looked at before the repair, which would change the picture. The folder may be gone, and
    // listing a missing folder throws.
    const auto afterFailure = fs::exists(dir.path()) ? dir.entries() : std::vector<std::string>{};
    const std::string fileAfterFailure = c.keepsPreviousFile ? readBytes(path) : "";
    // Comes before the checks because a failed ASSERT leaves the test at once, and the size limit
    // would then stay on for the tests that follow.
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
    // No value is set in between: the failed flush must have left the store knowing that it still
    // has something to save.
    store.flush();
    EXPECT_TRUE(log.lines().empty());
    // levels11 was saved before the break and levels262 set after it, so together they show that
    // the retry wrote the full set, also into a folder made anew.
    FileStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("levels11"), 1);
    EXPECT_EQ(reopened.getIntegerForKey("levels262"), 2);
  }
}

}  // namespace
}  // namespace engine::storage
