// A full disk and a read-only folder, for real: a tiny tmpfs mounted in a
// private mount namespace of a child process (needs the right to mount; the
// test is skipped where that is missing). A failed flush is logged once,
// keeps the old file and the values, and the next good flush saves them.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/storage/file_store.h"
#include "storage_test_support.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempDir;

constexpr int kCannotMount = 77;

// Runs `body` in a child with a private tmpfs of `kilobytes` at `dir`;
// returns the child's exit status (kCannotMount when mounting was refused).
int inPrivateMount(const std::string& dir, int kilobytes, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0,
                ("size=" + std::to_string(kilobytes) + "k").c_str())) {
      ::_exit(kCannotMount);
    }
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Checks in the child, reported on standard error; the count is the exit status.
int failures = 0;
void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "failed: %s\n", what.c_str());
    ++failures;
  }
}

struct Case {
  const char* name;
  std::function<void(const std::string& dir)> breakIt;
  std::function<void(const std::string& dir)> repair;
};

void remount(const std::string& dir, unsigned long flags) {
  if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | flags, nullptr) != 0) {
    std::fprintf(stderr, "remount: %s\n", std::strerror(errno));
    ::_exit(100);
  }
}

void fillDisk(const std::string& dir) {
  std::FILE* filler = std::fopen((dir + "/filler").c_str(), "wb");
  const std::string block(1024, 'x');
  while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
         std::fflush(filler) == 0) {
  }
  if (filler) std::fclose(filler);
}

int flushFailsOnceAndRecovers(const std::string& dir, const Case& c) {
  const std::string path = dir + "/settings";
  FileStore store(path);
  store.setIntegerForKey("levels11", 1);
  store.flush();
  check(store.isSaved(), "the first flush saves");
  const std::string previous = testing::readBytes(path);

  c.breakIt(dir);
  LogCapture log;
  for (int letter = 1; letter <= 26; ++letter) {
    store.setIntegerForKey("levels" + std::to_string(letter) + "2", 2);
    store.flush();
  }
  check(!store.isSaved(), "the failed flushes say so");
  check(log.lines().size() == 1,
        "one log line for the failing flushes, got " + std::to_string(log.lines().size()));
  check(!log.lines().empty() && log.lines()[0].find("could not save") != std::string::npos,
        "the line says the settings could not be saved");
  check(testing::readBytes(path) == previous, "the old file is untouched");
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    check(name == "settings" || name == "filler", "left behind: " + name);
  }
  check(store.getIntegerForKey("levels262") == 2, "the values stay in memory");

  c.repair(dir);
  log.clear();
  store.flush();
  check(store.isSaved() && log.lines().empty(), "the next flush saves, quietly");
  FileStore reopened(path);
  check(reopened.getIntegerForKey("levels11") == 1 && reopened.getIntegerForKey("levels262") == 2,
        "the reopened file holds every value");
  return failures;
}

TEST(FileStoreMount, AFullDiskOrAReadOnlyFolderFailsOneFlushAtATime) {
  const Case cases[] = {
      {"disk full", fillDisk, [](const std::string& dir) { fs::remove(dir + "/filler"); }},
      {"read-only folder", [](const std::string& dir) { remount(dir, MS_RDONLY); },
       [](const std::string& dir) { remount(dir, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const int status = inPrivateMount(dir.path().string(), 64,
                                      [&] { return flushFailsOnceAndRecovers(dir.path(), c); });
    if (status == kCannotMount) GTEST_SKIP() << "no right to mount a tmpfs here";
    EXPECT_EQ(status, 0) << "see the failures above";
  }
}

}  // namespace
}  // namespace engine::storage
