/*
 * Checks where the settings store is placed, and which earlier stores are named, for given values
 * of XDG_STATE_HOME, XDG_DATA_HOME and HOME. The tests build a scratch folder, point the variables
 * into it through ScopedEnv, then compare the returned path with the folders made, their modes and
 * the number of logged lines. The environment belongs to the whole process, so the guards must be
 * set before the call under test and outlive it. The read-only case runs in a forked child, which
 * hands back its result as an exit status.
 */
#include "engine/storage/user_data_path.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "storage_test_support.h"

namespace engine::storage {
namespace {

using testing::LogCapture;
using testing::TempDir;

namespace fs = std::filesystem;

// Sets or unsets one environment variable for the scope, then restores it.
class ScopedEnv {
 public:
  // Copies the old value before changing it, because setenv may invalidate the pointer getenv
  // returned.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass string literals.
  const char* name_;
  // Empty when the variable was unset, which differs from set to "": the destructor then unsets it
  // instead of leaving an empty value.
  std::optional<std::string> old_;
};

// "@" in a case's values stands for the test's scratch folder.
std::optional<std::string> expand(const char* value, const TempDir& dir) {
  // Null becomes "unset", while "" stays a value, so the table can test both.
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  if (const auto at = text.find('@'); at != std::string::npos) {
    text.replace(at, 1, dir.path().string());
  }
  return text;
}

int modeOf(const std::string& path) {
  // Zeroed because EXPECT_EQ does not stop the function: after a failed stat the mode is still
  // read.
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // Drops the file type and keeps the permission, setuid, setgid and sticky bits: 040700 becomes
  // 0700.
  return static_cast<int>(info.st_mode & 07777);
}

TEST(DefaultSettingsPath, FollowsTheXdgRules) {
  struct Case {
    const char* name;
    const char* xdgStateHome;  // nullptr: unset
    const char* home;
    const char* expected;
    const char* firstCreatedFolder;  // every folder from here down is new
    // An ignored relative XDG_STATE_HOME logs nothing, while one that cannot be used as a folder
    // logs a line.
    std::size_t logLines;
  };
  const Case cases[] = {
      {"XDG_STATE_HOME", "@/state", "@/home", "@/state/brightpath/settings", "@/state", 0},
      {"trailing slashes", "@/state//", nullptr, "@/state/brightpath/settings", "@/state", 0},
      {"HOME when XDG_STATE_HOME is unset", nullptr, "@/home",
       "@/home/.local/state/brightpath/settings", "@/home", 0},
      {"HOME when XDG_STATE_HOME is empty", "", "@/home", "@/home/.local/state/brightpath/settings",
       "@/home", 0},
      {"relative XDG_STATE_HOME is ignored", "state", "@/home",
       "@/home/.local/state/brightpath/settings", "@/home", 0},
      {"XDG_STATE_HOME is a file", "@/file", "@/home", "@/home/.local/state/brightpath/settings",
       "@/home", 1},
      {"neither variable set", nullptr, nullptr, "settings", nullptr, 1},
      {"relative HOME", nullptr, "home", "settings", nullptr, 1},
      {"both unusable", "@/file", "@/file/home", "settings", nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A regular file in a folder's place makes "@/file" and "@/file/home" impossible to create,
    // even for root.
    testing::writeBytes(dir.file("file"), "not a folder");
    ScopedEnv state("XDG_STATE_HOME", expand(c.xdgStateHome, dir));
    // Unset so that a value from the machine running the test cannot add an earlier store.
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", expand(c.home, dir));
    LogCapture log;

    const SettingsLocation location = settingsLocation("brightpath");

    EXPECT_EQ(location.path, *expand(c.expected, dir));
    EXPECT_TRUE(location.earlier.empty());
    EXPECT_EQ(log.lines().size(), c.logLines);
    if (c.firstCreatedFolder == nullptr) continue;
    const fs::path top = *expand(c.firstCreatedFolder, dir);
    // Walks up from the store's folder and stops above the first new one: for "@/home" it checks
    // brightpath, state, .local and home, but not the scratch folder, which the call did not make.
    for (fs::path folder = fs::path(location.path).parent_path(); folder != top.parent_path();
         folder = folder.parent_path()) {
      EXPECT_EQ(modeOf(folder.string()), 0700) << folder;
    }
  }
}

// The folders an earlier start may have kept progress in: the data folder of
// earlier versions (XDG_DATA_HOME's or the home folder's) and the home
// folder's state folder, taken when XDG_STATE_HOME was unusable.
TEST(DefaultSettingsPath, NamesTheStoresAnEarlierStartKeptElsewhere) {
  TempDir dir;
  ScopedEnv state("XDG_STATE_HOME", dir.file("state"));
  ScopedEnv data("XDG_DATA_HOME", dir.file("data"));
  ScopedEnv home("HOME", dir.file("home"));
  const std::string stores[] = {dir.file("data/brightpath/settings"),
                                dir.file("home/.local/share/brightpath/settings"),
                                dir.file("home/.local/state/brightpath/settings")};
  for (const std::string& store : stores) {
    fs::create_directories(fs::path(store).parent_path());
    testing::writeBytes(store, "a store");
  }
  // A neighbour in the same data folder, which must not be listed.
  fs::create_directories(dir.file("home/.local/share/other"));
  testing::writeBytes(dir.file("home/.local/share/other/settings"), "another program's");

  const SettingsLocation location = settingsLocation("brightpath");

  EXPECT_EQ(location.path, dir.file("state/brightpath/settings"));
  // The order counts too: the home state folder first, then XDG_DATA_HOME's store, then the home
  // data folder's.
  EXPECT_EQ(location.earlier, (std::vector<std::string>{stores[2], stores[0], stores[1]}));
}

TEST(DefaultSettingsPath, NamesNoStoreTwiceNorTheChosenOneThroughALink) {
  TempDir dir;
  ScopedEnv state("XDG_STATE_HOME", dir.file("same"));
  ScopedEnv data("XDG_DATA_HOME", dir.file("same"));  // one folder for both
  ScopedEnv home("HOME", dir.file("home"));
  fs::create_directories(dir.file("same/brightpath"));
  testing::writeBytes(dir.file("same/brightpath/settings"), "the store");
  fs::create_directories(dir.file("home/.local/share"));
  // This path differs in text from the chosen one but leads to the same file, so comparing strings
  // alone would list it.
  fs::create_directory_symlink(dir.file("same/brightpath"),
                               dir.file("home/.local/share/brightpath"));

  const SettingsLocation location = settingsLocation("brightpath");

  EXPECT_EQ(location.path, dir.file("same/brightpath/settings"));
  EXPECT_TRUE(location.earlier.empty()) << location.earlier.front();
}

// A read-only state folder, for real (root writes into any folder whatever
// its mode): a read-only bind mount in a private mount namespace of a child
// (skipped where mounting is refused).
TEST(DefaultSettingsPath, AReadOnlyStateFolderFallsBackToTheHomeFolder) {
  // Differs from the child's 0 and 1, so the parent can tell a refused mount from a failed check.
  constexpr int kCannotMount = 77;
  TempDir dir;
  fs::create_directories(dir.file("state/brightpath"));
  ScopedEnv state("XDG_STATE_HOME", dir.file("state"));
  ScopedEnv home("HOME", dir.file("home"));
  const std::string folder = dir.file("state");
  // Empties the stdio buffers first, or the child would inherit a copy of pending output that
  // could be printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // The order matters: a namespace of its own, then private propagation so that no mount spreads
    // outside it, then the folder bound onto itself to become a mount point. Read-only takes a
    // separate remount, as a plain bind ignores that flag.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount("none", folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      ::_exit(kCannotMount);
    }
    LogCapture log;
    // The child cannot report through gtest, so both conditions go into its exit status. Leaving
    // by _exit skips destructors, which leaves the clean-up to the parent.
    const bool fellBack =
        defaultSettingsPath("brightpath") == dir.file("home/.local/state/brightpath/settings");
    ::_exit(fellBack && log.lines().size() == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "mounting is not allowed here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only folder was chosen, or not logged once";
}

TEST(DefaultSettingsPath, KeepsTheModeOfAnExistingFolder) {
  TempDir dir;
  fs::create_directories(dir.path() / "brightpath");
  // 0750 differs from the 0700 given to new folders, so a reset mode would show.
  fs::permissions(dir.path() / "brightpath", fs::perms(0750));
  ScopedEnv xdg("XDG_STATE_HOME", dir.path().string());
  EXPECT_EQ(defaultSettingsPath("brightpath"), dir.file("brightpath/settings"));
  EXPECT_EQ(modeOf(dir.file("brightpath")), 0750);
}

TEST(DefaultSettingsPath, AnAppNameThatIsNotOneFolderStaysInTheCurrentFolder) {
  TempDir dir;
  ScopedEnv xdg("XDG_STATE_HOME", dir.file("state"));
  for (const char* appName : {"", ".", "..", "../escape", "a/b", "/absolute", "new\nline"}) {
    LogCapture log;
    EXPECT_EQ(defaultSettingsPath(appName), "settings") << appName;
    EXPECT_EQ(log.lines().size(), 1u) << appName;
  }
  // Joined to the state folder, "../escape" would land in the scratch folder itself, where this
  // check would see it.
  EXPECT_TRUE(dir.entries().empty()) << "nothing may be created for a bad name";
}

}  // namespace
}  // namespace engine::storage
