// The content packs as a family meets them, through the executable: the
// language option, the corner's switch kept in the settings store (with
// the child's progress untouched), each pack's own clips, and each pack
// played from the home screen through an activity into the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/file_store.h"
#include "shell/content_pack.h"
#include "tests/game/activity_chain.h"
#include "tests/game/front_screens_fixture.h"
#include "tests/game/level_selection_scenarios.h"
#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace {

using testing_support::effectsOf;
using testing_support::JsonValue;
using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::RunResult;

// The order counts: the corner's switch goes through the packs this way and returns from it-IT to
// en-US, and the unknown-language message lists them in the same order. PackChain also runs once
// for each entry.
const char* const kTags[] = {"en-US", "en-GB", "it-IT"};
constexpr char kLanguageSwitch[] = "880 712";
constexpr double kCornerReady = 0.6;
// Picture words says the letter's name 2 s after it opens.
constexpr char kUntilTheNameIsSaid[] = "wait 2.5\n";

// A file that can't be opened gives an empty string and no error, so tests that compare contents
// also check that the bytes aren't empty. Otherwise a missing clip would pass as different from
// the American one.
std::string fileBytes(const std::string& name) {
  std::ifstream in(std::string(BRIGHTPATH_ASSET_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a pack's table from the built assets without starting the game, which lets tests ask for
// expected file names instead of spelling them out. A table that fails to parse marks the test as
// failed, but the pack is still returned.
content::Pack builtPack(const std::string& tag) {
  content::Pack pack;
  std::string error;
  EXPECT_TRUE(pack.parse(tag, fileBytes(content::tableFile(tag)), error)) << tag << ": " << error;
  return pack;
}

// Opens picture words on one letter, 1 for A to 26 for Z, and runs just long enough to hear its
// name. Extra arguments go after the fixed ones, and a store path lets a run start from a language
// kept by an earlier one.
RunResult wordsOf(int letter, const std::vector<std::string>& extra = {},
                  const std::string& store = {}) {
  RunOptions options;
  options.args = {"--screen", "phase_2_words", "--letter", std::to_string(letter), "--level", "2"};
  options.args.insert(options.args.end(), extra.begin(), extra.end());
  options.storePath = store;
  return runGame(kUntilTheNameIsSaid, options);
}

std::vector<std::string> playedFiles(const RunResult& run) {
  std::vector<std::string> files;
  for (const JsonValue* e : run.ofKind("audio")) {
    // Audio events also cover other operations, such as stopping a sound; only an effect being
    // started names a clip that was played.
    if ((*e)["op"].asString() == "effect") files.push_back((*e)["file"].asString());
  }
  return files;
}

TEST(Language, BritishEnglishSaysZedFromAClipOfItsOwn) {
  const RunResult us = wordsOf(26);
  const RunResult gb = wordsOf(26, {"--language", "en-GB"});
  ASSERT_EQ(gb.exitStatus, 0) << gb.errorOutput;
  EXPECT_EQ(effectsOf(us, "p2_alphabate_26.mp3").size(), 1u);
  EXPECT_EQ(effectsOf(gb, "en-GB/p2_alphabate_26.mp3").size(), 1u);
  // The name is matched whole, folder included, so this shows that the American clip wasn't played
  // as well as the British one.
  EXPECT_TRUE(effectsOf(gb, "p2_alphabate_26.mp3").empty());
  const std::string zee = fileBytes("p2_alphabate_26.mp3"),
                    zed = fileBytes("en-GB/p2_alphabate_26.mp3");
  ASSERT_FALSE(zed.empty());
  // Different paths could still hold the same recording, so the contents are compared too.
  EXPECT_NE(zee, zed);
  // The rest of the letter is said as in American English, from the same files.
  EXPECT_EQ(builtPack("en-GB").object(26, 1).clip, "vocal_alpha_26_1.mp3");
  // Y has no British clip of its own, so the pack must name the shared file without the en-GB
  // folder.
  EXPECT_EQ(builtPack("en-GB").letter(25).nameClip, "p2_alphabate_25.mp3");
  EXPECT_TRUE(gb.ofKind("asset_missing").empty());
}

TEST(Language, EveryClipOfTheItalianLetterADiffersFromAmericanEnglish) {
  const content::Pack us = builtPack("en-US"), it = builtPack("it-IT");
  // Each pair holds the American clip and its Italian counterpart: the letter's name first, then
  // one pair for each object.
  std::vector<std::pair<std::string, std::string>> clips = {
      {us.letter(1).nameClip, it.letter(1).nameClip}};
  for (int k = 1; k <= shell::letters::kObjectsPerLetter; ++k) {
    clips.emplace_back(us.object(1, k).clip, it.object(1, k).clip);
    EXPECT_NE(us.object(1, k).picture, it.object(1, k).picture) << k;
  }
  for (const auto& [american, italian] : clips) {
    EXPECT_NE(american, italian);
    const std::string bytes = fileBytes(italian);
    EXPECT_FALSE(bytes.empty()) << italian;
    EXPECT_NE(bytes, fileBytes(american)) << italian;
  }
  // The activity plays them.
  const RunResult run = wordsOf(1, {"--language", "it-IT"});
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(effectsOf(run, it.letter(1).nameClip).size(), 1u);
  EXPECT_TRUE(run.ofKind("asset_missing").empty());
}

TEST(Language, AnUnknownTagEndsTheRunWithStatusTwoNamingTheKnownOnes) {
  // Tags must match in full and in letter case: "it" is only the start of a known tag and "en-us"
  // differs from en-US by case alone. An empty tag is refused too and doesn't mean the default.
  for (const char* bad : {"xx-XX", "it", "en-us", ""}) {
    RunOptions options;
    options.args = {"--language", bad};
    const RunResult run = runGame("", options);
    EXPECT_EQ(run.exitStatus, 2) << bad;
    // For the empty tag only the exit status is checked, not the wording.
    if (*bad) {
      EXPECT_NE(run.errorOutput.find(std::string("unknown language ") + bad +
                                     " (known: en-US en-GB it-IT)"),
                std::string::npos)
          << run.errorOutput;
    }
  }
}

TEST(Language, TheCornersSwitchGoesRoundThePacksKeepsTheChoiceAndTheProgress) {
  // Records of two letters are put in the store beforehand, so that a switch that rewrote or
  // cleared the store would be noticed.
  const std::vector<std::pair<std::string, int>> progress = {{"levels11", 1}, {"levels22", 2}};
  const std::string store = level_selection_test::writeStore(progress);
  RunOptions corner;
  corner.args = {"--screen", "ParentsCorner"};
  corner.storePath = store;
  front_screens::Script script;
  // One tap on the switch, then enough time for the corner to be built again before the dump. The
  // same script serves for the later turns, since the store alone decides which pack comes next.
  script.at(kCornerReady).tap(kLanguageSwitch).then("wait 1.2\ndump\n");
  const RunResult run = runGame(script.text(), corner);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  // One set, of the language alone, flushed; the corner built again in English (UK).
  const auto sets = testing_support::storeSets(run);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ((*sets[0])["key"].asString(), "language");
  // The store keeps integers, so the tag is saved in its encoded form and compared that way.
  EXPECT_EQ((*sets[0])["value"].asNumber(), content::encodeTag("en-GB"));
  EXPECT_EQ(level_selection_test::countLogLines(run, "language: en-GB"), 1);
  const auto scenes = run.ofKind("scene");
  // The first scene is the corner as opened, the second the one rebuilt after the tap.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ((*scenes[1])["name"].asString(), "ParentsCorner");
  ASSERT_NE(run.lastDump(), nullptr);
  EXPECT_NE(testing_support::findNode(*run.lastDump(), "text", "English (UK)"), nullptr);

  // The next run plays the kept language and finds the progress as it was.
  engine::storage::FileStore kept(store);
  // The file is read after the run has ended, so this checks what was saved and not what the game
  // held in memory.
  for (const auto& [key, value] : progress) EXPECT_EQ(kept.getIntegerForKey(key), value) << key;
  const RunResult next = wordsOf(26, {}, store);
  EXPECT_EQ(effectsOf(next, "en-GB/p2_alphabate_26.mp3").size(), 1u);
  // The option wins over the kept choice.
  const RunResult chosen = wordsOf(26, {"--language", "en-US"}, store);
  EXPECT_EQ(effectsOf(chosen, "p2_alphabate_26.mp3").size(), 1u);

  // Twice more round: Italian, then back to the first pack.
  RunResult last;
  // The store still holds en-GB here, which makes it-IT the next pack. This also shows that the
  // en-US option of the run above wasn't saved: from en-US the switch would have led to en-GB
  // again.
  for (const char* expected : {"it-IT", "en-US"}) {
    last = runGame(script.text(), corner);
    EXPECT_EQ(level_selection_test::countLogLines(last, std::string("language: ") + expected), 1);
  }
  EXPECT_EQ(engine::storage::FileStore(store).getIntegerForKey("language"),
            content::encodeTag("en-US"));
}

TEST(Language, AKeptLanguageThatIsNoLongerThereFallsBackToTheDefault) {
  // The tag is well formed and can be encoded, but no pack has it. A kept tag like this must not
  // end the run, unlike an unknown tag given as an option, which exits with status 2.
  const std::string store =
      level_selection_test::writeStore({{"language", content::encodeTag("fr-FR")}});
  const RunResult run = wordsOf(26, {}, store);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(effectsOf(run, "p2_alphabate_26.mp3").size(), 1u);
  EXPECT_EQ(level_selection_test::countLogLines(run, "language fr-FR: no such pack, playing en-US"),
            1);
}

// From the home screen through the level map and the picker into tracing,
// then each activity's next control into the next one, in every pack.
class PackChain : public ::testing::TestWithParam<const char*> {};

// The script is built up in runs: one finds where letter 1 stands in the picker, learnStages()
// then works out the activities, and a last run plays it all from the start. Only that last run is
// checked for its scenes and clips.
TEST_P(PackChain, HomeToTracingAndOnThroughEveryActivityWithThePacksOwnFiles) {
  const std::string tag = GetParam();
  // The start time and seed are fixed so that each run repeats the one before it; positions and
  // moments learned from one run would otherwise not hold in the next.
  const auto run = [&tag](const std::string& script) {
    RunOptions options;
    options.args = {"--start-time", "1767225600", "--seed", "7", "--language", tag};
    return runGame(script, options);
  };
  // Play once the home screen stands still, level 1 once the map answers,
  // letter 1 once the picker does.
  front_screens::Script script;
  script.at(front_screens::kHomeShown + 4.5).tap(front_screens::kPlay);
  // The map is reckoned to open 7.4 s after the tap on play, and the level is tapped 2.6 s later,
  // 10 s after play in all.
  const double mapOpened = script.now() + 0.4 + 1 + 5 + 1;
  script.at(mapOpened + 2.6).tap("370 585");
  script.at(script.now() + 0.6 + 1 + 4.1).then("dump\n");
  const RunResult atPicker = run(script.text());
  const JsonValue* picker = activity_chain::dumpOf(atPicker, "sublevel_screen");
  ASSERT_NE(picker, nullptr) << atPicker.errorOutput;
  // The tap goes to the middle of the letter's picture as the dump reports it, so it follows the
  // layout and needs no fixed position here.
  const auto [x, y] =
      level_selection_test::boxMiddle(level_selection_test::node(*picker, "Subls_alpha_1.png"));
  script.tap(std::to_string(x) + " " + std::to_string(y)).then("wait 0.8\n");

  const std::vector<activity_chain::Stage> stages = activity_chain::learnStages(script.text(), run);
  // One stage for each activity from tracing to guessing objects. The check must stop the test
  // here, as the final script is made from these stages.
  ASSERT_EQ(stages.size(), 4u);
  const RunResult played = run(script.text() + activity_chain::playThrough(stages) + "wait 1.2\n");
  ASSERT_EQ(played.exitStatus, 0) << played.errorOutput;

  std::vector<std::string> scenes;
  for (const JsonValue* e : played.ofKind("scene")) scenes.push_back((*e)["name"].asString());
  // The exact list proves that no screen was skipped or shown twice, and that the last activity
  // leads back to the level map.
  EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "Main_screen", "SplashScreenForLevel",
                                              "Level_screen", "sublevel_screen", "phase_1_tracing",
                                              "phase_2_words", "Phase_3_findLetter",
                                              "phase_4_guess_objects", "Level_screen"}));
  EXPECT_TRUE(played.ofKind("asset_missing").empty());
  // Every spoken clip is one the pack's table names.
  const content::Pack pack = builtPack(tag);
  // Gathers the clips of every letter, not just letter 1, because an activity may also speak other
  // letters.
  std::vector<std::string> clips;
  for (int n = 1; n <= shell::letters::kCount; ++n) {
    clips.push_back(pack.letter(n).nameClip);
    for (int k = 1; k <= shell::letters::kObjectsPerLetter; ++k) {
      clips.push_back(pack.object(n, k).clip);
    }
  }
  int spoken = 0;
  for (const std::string& file : playedFiles(played)) {
    // Button taps and other interface sounds aren't in the pack's table, so only files named like
    // letter names or object words are checked. The search looks anywhere in the path, so clips in
    // a pack's own folder count too.
    const bool content = file.find("alphabate_") != std::string::npos ||
                         file.find("vocal_alpha_") != std::string::npos;
    if (!content) continue;
    ++spoken;
    EXPECT_NE(std::find(clips.begin(), clips.end(), file), clips.end()) << tag << ": " << file;
  }
  EXPECT_GE(spoken, 4) << tag;  // the name and the three words at least
}

INSTANTIATE_TEST_SUITE_P(EveryPack, PackChain, ::testing::ValuesIn(kTags), [](const auto& info) {
  std::string name = info.param;
  // Test names may hold only letters, digits and underscores, so the hyphen is dropped: en-US
  // becomes enUS.
  name.erase(name.find('-'), 1);
  return name;
});

}  // namespace
