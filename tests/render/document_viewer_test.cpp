// The desktop's document opening: where the documents folder is, the copy's
// file name, and xdg-open started with an argument vector (a stand-in on
// PATH records what it was given).
#include "platform/desktop/document_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace platform::desktop {
namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the six X's in place, so `path` holds the real folder name when it is returned.
// The folder is not removed automatically: each test ends with its own remove_all.
std::string makeTempDir() {
  std::string path = (fs::temp_directory_path() / "brightpath-docs-XXXXXX").string();
  EXPECT_NE(::mkdtemp(path.data()), nullptr);
  return path;
}

// Makes missing parent folders first and replaces a file already there. The temporary stream
// closes at the end of its statement, so the text is written out before the caller goes on to read
// or run the file.
void writeFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets or clears environment variables for one test and puts them back.
class Environment {
 public:
  void set(const char* name, std::optional<std::string> value) {
    // Only the first call for a name saves its value; a second set() in the same test must not
    // overwrite the original with the test's own value.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Also runs when a failed ASSERT leaves the test early, so later tests in the process see the
  // original values.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  // nullopt means the variable was not set at all, which is put back with unsetenv and kept apart
  // from a variable set to an empty string.
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DocumentsFolder, FollowsTheXdgUserDirsRules) {
  const std::string home = makeTempDir();
  struct Case {
    const char* name;
    std::optional<std::string> documentsVariable;
    std::string userDirs;  // the contents of ~/.config/user-dirs.dirs, empty for none
    bool documentsExists;
    std::string expected;
  };
  // The first case sets both sources, so it shows the variable winning over the file. The
  // /data/docs case shows that a configured path is returned without having to exist, while the
  // ~/Documents fallback counts only if the folder is there.
  const Case cases[] = {
      {"the variable", "/srv/papers", "XDG_DOCUMENTS_DIR=\"$HOME/Other\"", true, "/srv/papers"},
      {"a relative variable is ignored", "papers", "", true, home + "/Documents"},
      {"user-dirs.dirs under HOME", std::nullopt, "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Papiers\"",
       true, home + "/Papiers"},
      {"user-dirs.dirs with an absolute path", std::nullopt, "XDG_DOCUMENTS_DIR=\"/data/docs\"",
       false, "/data/docs"},
      {"a relative entry is ignored", std::nullopt, "XDG_DOCUMENTS_DIR=\"docs\"", true,
       home + "/Documents"},
      {"no configuration: ~/Documents", std::nullopt, "", true, home + "/Documents"},
      {"no ~/Documents either: HOME", std::nullopt, "", false, home},
  };
  for (const Case& c : cases) {
    Environment env;
    env.set("HOME", home);
    // With this cleared, the lookup falls back to $HOME/.config, where the case's file is written.
    env.set("XDG_CONFIG_HOME", std::nullopt);
    env.set("XDG_DOCUMENTS_DIR", c.documentsVariable);
    // All cases share one home, so what the previous case left would otherwise decide this one's
    // answer.
    fs::remove_all(home + "/.config");
    fs::remove_all(home + "/Documents");
    if (!c.userDirs.empty()) writeFile(home + "/.config/user-dirs.dirs", c.userDirs + "\n");
    if (c.documentsExists) fs::create_directories(home + "/Documents");
    EXPECT_EQ(documentsFolder(), c.expected) << c.name;
  }
  Environment env;
  env.set("HOME", std::nullopt);
  env.set("XDG_CONFIG_HOME", std::nullopt);
  env.set("XDG_DOCUMENTS_DIR", std::nullopt);
  EXPECT_EQ(documentsFolder(), "") << "no HOME";
  fs::remove_all(home);
}

TEST(SafeFileName, KeepsOneHarmlessNameInTheFolder) {
  // Only a leading dot is replaced, later ones stay: "../../etc/passwd" turns its first dot and
  // its three slashes into underscores, giving "_._.._etc_passwd".
  const std::pair<const char*, const char*> cases[] = {
      {"brightpath-letter-A-a4.pdf", "brightpath-letter-A-a4.pdf"},
      {"../../etc/passwd", "_._.._etc_passwd"},
      {".hidden.pdf", "_hidden.pdf"},
      {"a b;rm -rf $HOME.pdf", "a_b_rm_-rf__HOME.pdf"},
      {"", "document"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(safeFileName(name), expected) << name;
}

TEST(OpenDocumentCopy, SavesTheCopyAndStartsTheViewerWithoutAShell) {
  const std::string root = makeTempDir();
  const std::string documents = root + "/My Documents";  // a space a shell would split
  fs::create_directories(documents);
  const std::string source = root + "/assets/sheet.pdf";
  writeFile(source, "%PDF-1.5 a sheet");
  const std::string record = root + "/opened.txt";
  writeFile(root + "/bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record +
                                        ".part\"\nmv \"" + record + ".part\" \"" + record + "\"\n");
  fs::permissions(root + "/bin/xdg-open", fs::perms::owner_all);

  Environment env;
  env.set("XDG_DOCUMENTS_DIR", documents);
  env.set("PATH", root + "/bin:/usr/bin:/bin");
  // An older copy is replaced.
  writeFile(documents + "/brightpath-letter-A-a4.pdf", "old");
  ASSERT_TRUE(openDocumentCopy(source, "brightpath-letter-A-a4.pdf"));
  const std::string copy = documents + "/brightpath-letter-A-a4.pdf";
  EXPECT_EQ(readFile(copy), "%PDF-1.5 a sheet");
  // The viewer runs on its own, so its record may appear after the call returns: wait up to 500
  // times 10 ms, five seconds.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(readFile(record), "1\n" + copy + "\n") << "one argument, the copy's path";
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(documents)) left.push_back(entry.path().string());
  EXPECT_EQ(left, std::vector<std::string>{copy}) << "no temporary file is left";
  fs::remove_all(root);
}

// A documents folder that the settings name but that is not there yet is
// made, and the sheet goes into it.
TEST(OpenDocumentCopy, MakesADocumentsFolderThatIsNotThereYet) {
  const std::string root = makeTempDir();
  // Neither "home" nor "Papers" exists yet, so several levels have to be made.
  const std::string documents = root + "/home/Papers/Sheets";
  writeFile(root + "/sheet.pdf", "%PDF-1.5 a sheet");
  writeFile(root + "/bin/xdg-open", "#!/bin/sh\nexit 0\n");
  fs::permissions(root + "/bin/xdg-open", fs::perms::owner_all);
  Environment env;
  env.set("XDG_DOCUMENTS_DIR", documents);
  env.set("PATH", root + "/bin:/usr/bin:/bin");
  ASSERT_TRUE(openDocumentCopy(root + "/sheet.pdf", "brightpath-alphabet-a4.pdf"));
  EXPECT_EQ(readFile(documents + "/brightpath-alphabet-a4.pdf"), "%PDF-1.5 a sheet");
  // A file where the folder should be is left alone: nothing is saved.
  env.set("XDG_DOCUMENTS_DIR", root + "/sheet.pdf");
  EXPECT_FALSE(openDocumentCopy(root + "/sheet.pdf", "x.pdf"));
  EXPECT_EQ(readFile(root + "/sheet.pdf"), "%PDF-1.5 a sheet");
  fs::remove_all(root);
}

TEST(OpenDocumentCopy, FailuresAreReportedAndTouchNothing) {
  const std::string root = makeTempDir();
  writeFile(root + "/sheet.pdf", "%PDF");
  std::string error;
  // Something other than a file under the copy's name stays as it is.
  fs::create_directories(root + "/docs/sheet.pdf");
  EXPECT_EQ(saveCopy(root + "/sheet.pdf", root + "/docs", "sheet.pdf", error), "");
  EXPECT_NE(error.find("other than a file"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(root + "/docs/sheet.pdf"));
  EXPECT_EQ(saveCopy(root + "/missing.pdf", root + "/docs", "x.pdf", error), "");
  // saveCopy does not make a missing folder, unlike openDocumentCopy above.
  EXPECT_EQ(saveCopy(root + "/sheet.pdf", root + "/no-such-folder", "x.pdf", error), "");
  EXPECT_FALSE(startDetached({"brightpath-no-such-viewer"}, error));
  EXPECT_NE(error.find("brightpath-no-such-viewer"), std::string::npos) << error;
  fs::remove_all(root);
}

}  // namespace
}  // namespace platform::desktop
