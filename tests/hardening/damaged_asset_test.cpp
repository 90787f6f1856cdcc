// The monkey plays on a copy of the assets with one file deleted or filled
// with garbage: the game goes on, and a damaged file that the run reads is
// reported once, by one log line that names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;

// Deleted, filled with garbage, cut off in the middle of a line, or emptied.
enum class Damage { kDelete, kGarbage, kCut, kEmpty };

struct Case {
  std::string file;  // relative to the asset folder
  Damage damage;
  bool surelyRead;  // read by the first screens of every run
};

void damage(const fs::path& file, Damage how, unsigned seed) {
  if (how == Damage::kDelete) {
    fs::remove(file);
    return;
  }
  if (how == Damage::kEmpty) {
    std::ofstream(file, std::ios::binary | std::ios::trunc);
    return;
  }
  if (how == Damage::kCut) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t lineStart = text.find('\n', text.size() / 2) + 1;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, lineStart + 3);
    return;
  }
  std::mt19937 random(seed);
  std::string garbage(std::max<uintmax_t>(fs::file_size(file), 64), '\0');
  for (char& c : garbage) c = char(random());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage;
}

const char* damageName(Damage how) {
  switch (how) {
    case Damage::kDelete:
      return " deleted";
    case Damage::kGarbage:
      return " garbled";
    case Damage::kCut:
      return " cut";
    case Damage::kEmpty:
      return " emptied";
  }
  return "";
}

// Every regular file of the asset folder that the game may load.
std::vector<std::string> assetFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".png" && ext != ".qoi" && ext != ".plist" &&
                                     ext != ".ttf" && ext != ".mp3" && ext != ".tsv")) {
      continue;
    }
    files.push_back(fs::relative(entry.path(), root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Whether the run reported the damaged file.
bool checkRun(const Case& c, unsigned seed) {
  SCOPED_TRACE(c.file + damageName(c.damage));
  const fs::path copy = testing_support::makeTempDir();
  fs::copy(BRIGHTPATH_ASSET_DIR, copy, fs::copy_options::recursive);
  damage(copy / c.file, c.damage, seed);

  testing_support::RunOptions options;
  options.args = {"--assets", copy.string(), "--monkey", "400", "--seed", std::to_string(seed)};
  const RunResult run = testing_support::runGame("", options);
  fs::remove_all(copy);
  EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;

  std::map<std::string, int> reports;
  for (const auto* e : run.ofKind("asset_missing")) ++reports[(*e)["file"].asString()];
  for (const auto& [file, count] : reports) EXPECT_EQ(count, 1) << file << " reported again";
  if (c.surelyRead) {
    EXPECT_EQ(reports.count(c.file), 1u) << "never reported";
  }
  // Named by one log line when it is read, however many things it holds.
  int lines = 0;
  for (const std::string& line : run.logLines()) lines += line.find(c.file) != std::string::npos;
  EXPECT_EQ(lines, int(reports.count(c.file))) << "log lines naming " << c.file;
  return reports.count(c.file) == 1;
}

TEST(DamagedAssets, TheGamePlaysOnAndNamesTheFileOnce) {
  const std::vector<Case> cases = {
      {"fonts/Marker Felt.ttf", Damage::kGarbage, false},
      {"fonts/Marker Felt.ttf", Damage::kDelete, false},
      {"fonts/Marker Felt.ttf", Damage::kEmpty, false},
      {"atlas/index.tsv", Damage::kDelete, true},
      {"atlas/index.tsv", Damage::kGarbage, true},
      {"atlas/index.tsv", Damage::kCut, true},
      {"atlas/page_0.png", Damage::kGarbage, false},
      {"atlas/page_1.png", Damage::kDelete, false},
      {"atlas/vantrel_splashscren.qoi", Damage::kGarbage, true},
      {"brushColoring.plist", Damage::kGarbage, false},
      {"BG_MUSIC.mp3", Damage::kDelete, false},
  };
  for (const Case& c : cases) checkRun(c, 7);
}

// The one line names the file and says what the game does instead.
TEST(DamagedAssets, TheLineSaysWhatTheGameDoesInstead) {
  struct LineCase {
    std::string file;
    Damage damage;
    const char* screen;  // one that reads the file at once
    std::string line;
  };
  const std::string font = "fonts/Marker Felt.ttf";
  const std::vector<LineCase> cases = {
      {"atlas/index.tsv", Damage::kDelete, "Main_screen",
       "asset missing atlas index; every picture loads from its own file: atlas/index.tsv"},
      {font, Damage::kEmpty, "ParentsCorner",
       "asset empty or unreadable font file; labels show no text: " + font},
      {font, Damage::kDelete, "ParentsCorner", "asset missing font; labels show no text: " + font},
      {font, Damage::kGarbage, "ParentsCorner", "labels show no text: " + font},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.file + damageName(c.damage));
    const fs::path copy = testing_support::makeTempDir();
    fs::copy(BRIGHTPATH_ASSET_DIR, copy, fs::copy_options::recursive);
    damage(copy / c.file, c.damage, 3);
    testing_support::RunOptions options;
    options.args = {"--assets", copy.string(), "--screen", c.screen};
    const RunResult run = testing_support::runGame("wait 1\n", options);
    fs::remove_all(copy);
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    std::vector<std::string> naming;
    for (const std::string& line : run.logLines()) {
      if (line.find(c.file) != std::string::npos) naming.push_back(line);
    }
    ASSERT_EQ(naming.size(), 1u);
    const std::string& line = naming[0];
    EXPECT_TRUE(line.size() >= c.line.size() &&
                line.compare(line.size() - c.line.size(), c.line.size(), c.line) == 0)
        << line;
  }
}

TEST(DamagedAssets, ARandomFileDeletedOrGarbled) {
  const std::vector<std::string> files = assetFiles(BRIGHTPATH_ASSET_DIR);
  ASSERT_FALSE(files.empty());
  std::mt19937 random(20261223);
  for (int i = 0; i < 6; ++i) {
    const std::string& file = files[random() % files.size()];
    checkRun({file, i % 2 ? Damage::kGarbage : Damage::kDelete, false}, unsigned(random()));
  }
}

// An atlas page holds many pictures; damaged, it is named once and its
// pictures come from their own files.
TEST(DamagedAssets, EachAtlasPageIsNamedOnce) {
  int pages = 0, reported = 0;
  for (const std::string& file : assetFiles(BRIGHTPATH_ASSET_DIR)) {
    if (file.rfind("atlas/page_", 0) != 0) continue;
    ++pages;
    reported += checkRun({file, pages % 2 ? Damage::kDelete : Damage::kGarbage, false}, 11);
  }
  ASSERT_GT(pages, 0);
  EXPECT_GT(reported, 0) << "no damaged page was ever read";
}

}  // namespace
