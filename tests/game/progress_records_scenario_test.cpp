// A completed activity leaves its own record whatever its key held before
// (a stray number or a word), and a reset in the grown-ups' corner of one
// copy of the game holds while a second copy plays on: played through the
// headless runner on a shared store file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/settings_file_format.h"
#include "tests/game/level_selection_scenarios.h"
#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace {

using engine::storage::SettingsRecords;
using level_selection_test::tapWorld;
using testing_support::findNode;
using testing_support::JsonValue;
using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::storeSets;

// Tracing of letter 3 on level 1, completed by one stroke at 1.2 s.
RunOptions tracingLetter3(const std::string& store) {
  RunOptions options;
  options.storePath = store;
  options.args = {"--screen", "phase_1_tracing", "--letter", "3", "--level", "1"};
  return options;
}
constexpr char kTrace[] = "drag 321 413 730 409 1\nwait 0.5\n";

// From the activity, the back key to the level map, then level 1's board:
// the letter picker, built from the store as it is now.
std::string thenThePicker() {
  return "key back\nwait 6\n" + tapWorld(370, 585) + "wait 2.5\ndump\n";
}

bool letterOpen(const JsonValue& pickerDump, int letter) {
  const JsonValue* tile =
      findNode(pickerDump, "image", "Subls_alpha_" + std::to_string(letter) + ".png");
  EXPECT_NE(tile, nullptr) << letter;
  return tile && (*tile)["opacity"].asNumber() == 255;
}

SettingsRecords fileRecords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const auto records = engine::storage::parseSettingsFile(bytes, error);
  EXPECT_TRUE(records) << error;
  return records ? *records : SettingsRecords{};
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ProgressRecords, ACompletedActivityLeavesItsRecordWhateverTheKeyHeld) {
  const std::string header = "brightpath-settings 1\n";
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"a larger number", engine::storage::formatSettingsFile({{"levels31", 7}})},
      {"zero", engine::storage::formatSettingsFile({{"levels31", 0}})},
      {"a negative number", engine::storage::formatSettingsFile({{"levels31", -1}})},
      {"a word", header + "levels31 seven\nend 1 00000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = testing_support::makeTempDir();
    const std::string store = dir + "/settings";
    writeFile(store, c.file);

    const RunResult run =
        runGame("wait 1.2\n" + std::string(kTrace) + thenThePicker(), tracingLetter3(store));
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    const auto sets = storeSets(run);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ((*sets[0])["key"].asString(), "levels31");
    EXPECT_EQ(fileRecords(store), (SettingsRecords{{"levels31", 1}}));
    ASSERT_NE(run.lastDump(), nullptr);
    ASSERT_EQ((*run.lastDump())["scene"].asString(), "sublevel_screen");
    EXPECT_TRUE(letterOpen(*run.lastDump(), 4)) << "in the same run";

    RunOptions picker;
    picker.storePath = store;
    picker.args = {"--screen", "sublevel_screen", "--level", "1"};
    const RunResult restarted = runGame("wait 0.1\ndump\n", picker);
    ASSERT_NE(restarted.lastDump(), nullptr);
    EXPECT_TRUE(letterOpen(*restarted.lastDump(), 4)) << "after a restart";
    EXPECT_FALSE(letterOpen(*restarted.lastDump(), 5));
    std::filesystem::remove_all(dir);
  }
}

// Copy B starts (and reads the store), copy A resets the progress in the
// grown-ups' corner, then the child completes an activity in B: B's save
// leaves only B's new record, and the reset's new generation.
TEST(ProgressRecords, AResetHoldsWhileASecondCopyPlaysOn) {
  const std::string dir = testing_support::makeTempDir();
  const std::string store = dir + "/settings";
  writeFile(store, engine::storage::formatSettingsFile(
                       {{"levels11", 1}, {"levels12", 2}, {"levels21", 1}, {"levels41", 1}}));

  bool resetRan = false;
  RunOptions b = tracingLetter3(store);
  b.signalAfterEvent = "dump";
  b.whilePaused = [&] {
    RunOptions a;
    a.storePath = store;
    a.args = {"--screen", "ParentsCorner"};
    const RunResult reset = runGame("wait 0.6\ndown 938 240\nwait 2.2\nup 938 240\nwait 0.2\n", a);
    EXPECT_EQ(reset.exitStatus, 0) << reset.errorOutput;
    EXPECT_EQ(fileRecords(store), (SettingsRecords{{"progressGeneration", 1}}));
    resetRan = true;
  };
  // B stands still from its dump on; the long wait after it leaves room for
  // the pause to come before the stroke.
  const RunResult run =
      runGame("wait 0.1\ndump\nwait 3000\n" + std::string(kTrace) + thenThePicker(), b);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  ASSERT_TRUE(resetRan);
  EXPECT_EQ(fileRecords(store), (SettingsRecords{{"levels31", 1}, {"progressGeneration", 1}}));
  // B's history of its new record is kept with it, in the new generation.
  const SettingsRecords history = fileRecords(store + ".history");
  EXPECT_EQ(history.count("first31"), 1u);
  EXPECT_EQ(history.count("undo-levels31"), 0u);

  // B's picker already counts only its own record.
  ASSERT_NE(run.lastDump(), nullptr);
  ASSERT_EQ((*run.lastDump())["scene"].asString(), "sublevel_screen");
  for (int letter = 2; letter <= 5; ++letter) {
    EXPECT_EQ(letterOpen(*run.lastDump(), letter), letter == 4) << letter;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
