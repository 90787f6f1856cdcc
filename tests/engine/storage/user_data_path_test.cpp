/*
 * Checks the path defaultSettingsPath returns for various XDG_DATA_HOME and HOME values and app
 * names, how many lines it logs, and the modes of the folders it makes. Each test points the
 * environment into a scratch TempDir through ScopedEnv before making the call, then compares the
 * result with what is on disk and in the captured log.
 */
#include "engine/storage/user_data_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "storage_test_support.h"

namespace engine::storage {
namespace {

using testing::LogCapture;
using testing::TempDir;

namespace fs = std::filesystem;

// Sets or unsets one environment variable for the scope, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string because the setenv below may invalidate the pointer getenv returned. If
    // the variable was unset, old_ stays empty and the destructor unsets it again.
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
  // Only the pointer is kept, so the name must outlive the scope; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// "@" in a case's values stands for the test's scratch folder.
std::optional<std::string> expand(const char* value, const TempDir& dir) {
  // Null becomes nullopt, which ScopedEnv turns into an unset variable, while "" stays a variable
  // that is set but empty. The table needs both.
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  if (const auto at = text.find('@'); at != std::string::npos) {
    text.replace(at, 1, dir.path().string());
  }
  return text;
}

int modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // Drops the file type bits, so a folder's 040700 compares equal to 0700.
  return static_cast<int>(info.st_mode & 07777);
}

TEST(DefaultSettingsPath, FollowsTheXdgRules) {
  struct Case {
    const char* name;
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    const char* expected;
    const char* firstCreatedFolder;  // every folder from here down is new
    std::size_t logLines;
  };
  // The log counts add up: a file in XDG_DATA_HOME costs one line and ending at plain "settings"
  // costs one, so with HOME unusable below a file too the last row expects three.
  const Case cases[] = {
      {"XDG_DATA_HOME", "@/data", "@/home", "@/data/brightpath/settings", "@/data", 0},
      {"trailing slashes", "@/data//", nullptr, "@/data/brightpath/settings", "@/data", 0},
      {"HOME when XDG_DATA_HOME is unset", nullptr, "@/home",
       "@/home/.local/share/brightpath/settings", "@/home", 0},
      {"HOME when XDG_DATA_HOME is empty", "", "@/home", "@/home/.local/share/brightpath/settings",
       "@/home", 0},
      {"relative XDG_DATA_HOME is ignored", "data", "@/home",
       "@/home/.local/share/brightpath/settings", "@/home", 0},
      {"XDG_DATA_HOME is a file", "@/file", "@/home", "@/home/.local/share/brightpath/settings",
       "@/home", 1},
      {"neither variable set", nullptr, nullptr, "settings", nullptr, 1},
      {"relative HOME", nullptr, "home", "settings", nullptr, 1},
      {"both unusable", "@/file", "@/file/home", "settings", nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    testing::writeBytes(dir.file("file"), "not a folder");
    ScopedEnv xdg("XDG_DATA_HOME", expand(c.xdgDataHome, dir));
    ScopedEnv home("HOME", expand(c.home, dir));
    LogCapture log;

    const std::string path = defaultSettingsPath("brightpath");

    EXPECT_EQ(path, *expand(c.expected, dir));
    EXPECT_EQ(log.lines().size(), c.logLines);
    if (c.firstCreatedFolder == nullptr) continue;
    const fs::path top = *expand(c.firstCreatedFolder, dir);
    // Climbs from the settings file's folder up to and including top. For "@/home" that is
    // brightpath, share, .local and home. The walk stops only at top's parent, so a row's
    // firstCreatedFolder must be an ancestor of its expected path.
    for (fs::path folder = fs::path(path).parent_path(); folder != top.parent_path();
         folder = folder.parent_path()) {
      EXPECT_EQ(modeOf(folder.string()), 0700) << folder;
    }
  }
}

TEST(DefaultSettingsPath, KeepsTheModeOfAnExistingFolder) {
  TempDir dir;
  fs::create_directories(dir.path() / "brightpath");
  // Set explicitly so the umask has no say, and different from the 0700 of new folders so that a
  // changed mode would show.
  fs::permissions(dir.path() / "brightpath", fs::perms(0750));
  ScopedEnv xdg("XDG_DATA_HOME", dir.path().string());
  EXPECT_EQ(defaultSettingsPath("brightpath"), dir.file("brightpath/settings"));
  EXPECT_EQ(modeOf(dir.file("brightpath")), 0750);
}

TEST(DefaultSettingsPath, AnAppNameThatIsNotOneFolderStaysInTheCurrentFolder) {
  TempDir dir;
  ScopedEnv xdg("XDG_DATA_HOME", dir.file("data"));
  for (const char* appName : {"", ".", "..", "../escape", "a/b", "/absolute", "new\nline"}) {
    LogCapture log;
    EXPECT_EQ(defaultSettingsPath(appName), "settings") << appName;
    EXPECT_EQ(log.lines().size(), 1u) << appName;
  }
  // Even "data" must be missing. A folder made for "../escape" would land beside it, still inside
  // the scratch folder, and so be seen here.
  EXPECT_TRUE(dir.entries().empty()) << "nothing may be created for a bad name";
}

}  // namespace
}  // namespace engine::storage
