// The grown-ups' corner as a parent meets it, through the headless runner:
// the grown-ups button and the parental gate in front of the corner, the
// progress board read as the letter picker reads the store, the three sound
// switches (music shared with the home screen, effects and voice kept), the
// reset held for 2 s, and the practice sheets asked of the system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/settings_file_format.h"
#include "screens/practice_sheets.h"
#include "shell/content_pack.h"
#include "tests/game/corner_fixture.h"
#include "tests/game/front_screens_fixture.h"
#include "tests/game/level_selection_scenarios.h"
#include "tests/support/test_runtime.h"

namespace {

using namespace front_screens;
using namespace corner_test;
using level_selection_test::countLogLines;
using level_selection_test::writeStore;
using testing_support::findNode;
using testing_support::runGame;
using testing_support::RunOptions;

// Places on the screen, in design units.
constexpr char kCornerHome[] = "62 705";
// The switches stand in one row, 99 units apart. Taps go to these fixed points, so a change to the
// corner's layout has to be followed here.
constexpr char kMusic[] = "760 560";
constexpr char kEffects[] = "859 560";
constexpr char kVoice[] = "958 560";
constexpr char kPrintLetter[] = "798 400";
constexpr char kPrintOpen[] = "938 400";
constexpr char kPaper[] = "798 240";

// Starts straight in the corner, with no home screen or gate on the way. The letter is the one
// selected at the start; a tap on a board cell replaces it.
RunOptions cornerRun(const std::string& store = {}, int letter = 1) {
  RunOptions options;
  options.args = {"--screen", "ParentsCorner", "--letter", std::to_string(letter)};
  options.storePath = store;
  return options;
}

// The tile with the sum, from a dump of the gate.
std::string rightTile(const JsonValue& dump) {
  for (const JsonValue* tile : nodesWithImage(dump, "parentcontrol_quizBox.png")) {
    // The gate gives the marked tile opacity 254 and the others 255, so the sum need not be worked
    // out here. With no gate in the dump the result is empty, which callers should check before
    // they tap it.
    if ((*tile)["opacity"].asNumber() == 254) return placeOf(*tile);
  }
  return {};
}

// Takes the first unmarked tile without reading its number. An unmarked tile can repeat the sum,
// and the gate accepts that one too, so this suits only start times whose question has no such
// repeat.
std::string wrongTile(const JsonValue& dump) {
  for (const JsonValue* tile : nodesWithImage(dump, "parentcontrol_quizBox.png")) {
    if ((*tile)["opacity"].asNumber() == 255) return placeOf(*tile);
  }
  return {};
}

// Starts as a normal launch on a given store, for tests in which the settings must be read on the
// way to the home screen.
RunOptions storeRun(const std::string& store) {
  RunOptions options;
  options.storePath = store;
  return options;
}

// The grown-ups button held for its 2 s and let go; the gate is up 0.3 s
// after the hold.
Script& holdGrownUps(Script& script) {
  // Let go 0.1 s after the 2 s are up, so that the hold has surely completed whichever frame the
  // press landed on. The caller's own script is extended and returned for chaining.
  return script.then(std::string("down ") + kGrownUps)
      .wait(2.1)
      .then(std::string("up ") + kGrownUps);
}

// The gate opened by the grown-ups button, as a dump.
RunResult gateFromGrownUps(double tapAt = kHomeReady + 0.1) {
  Script script;
  // The dump comes 2.5 s after the press: 2 s of hold, 0.3 s until the gate is up and 0.2 s to
  // spare.
  holdGrownUps(script.at(tapAt)).wait(0.4).dump();
  return runGame(script.text());
}

// Takes two runs, since a script cannot look at the screen and then decide: the first run shows
// where the right tile is, the second repeats the same steps and taps it.
TEST(ParentsCorner, TheGrownUpsButtonOpensTheGateAndTheRightAnswerTheCorner) {
  const RunResult opened = gateFromGrownUps();
  ASSERT_EQ(opened.exitStatus, 0) << opened.errorOutput;
  ASSERT_EQ(nodesWithImage(*opened.lastDump(), "parentcontrol_quesBox.png").size(), 3u)
      << "the same gate as More games";
  const std::string right = rightTile(*opened.lastDump());
  ASSERT_FALSE(right.empty());

  Script script;
  // Must keep the timing of gateFromGrownUps. The question is seeded with the clock's whole
  // second, so the tile's place from the first run holds only if the gate opens in the same second
  // again.
  holdGrownUps(script.at(kHomeReady + 0.1)).wait(0.4);
  const double answered = script.now();
  script.tap(right).wait(2.0);
  const double inCorner = script.now();
  // The dump is taken before the back key, so lastDump still shows the corner although the run
  // ends on the home screen.
  script.dump().wait(kCornerReady).key("back").wait(1.0);
  const RunResult run = runGame(script.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(run.ofKind("host").empty()) << "no more-apps page";
  EXPECT_TRUE(run.ofKind("asset_missing").empty());
  const JsonValue* corner = sceneShown(run, "ParentsCorner");
  ASSERT_NE(corner, nullptr);
  // The verdict after 0.3 s, the outcome after 0.8 s, a slide of 0.5 s.
  EXPECT_NEAR(timeOf(corner), answered + 0.8 + 0.5, 3 * kFrame);
  EXPECT_EQ((*run.lastDump())["scene"].asString(), "ParentsCorner");
  EXPECT_NE(findNode(*run.lastDump(), "image", "pc_print_letter.png"), nullptr);
  // The back key leads home.
  const auto scenes = run.ofKind("scene");
  EXPECT_EQ((*scenes.back())["name"].asString(), "Main_screen");
  // The home screen is also shown at launch; only the time tells that this showing came after the
  // corner.
  EXPECT_GT(timeOf(scenes.back()), inCorner);
}

TEST(ParentsCorner, MoreGamesStillOpensTheMoreAppsPage) {
  Script script;
  script.at(kHomeReady + 0.1).tap(kMoreGames).wait(0.4).dump();
  const RunResult opened = runGame(script.text());
  const std::string right = rightTile(*opened.lastDump());
  ASSERT_FALSE(right.empty());
  // The script that was run up to its dump is extended and run again from launch, so the gate
  // opens at the same moment and asks the same question.
  script.tap(right).wait(2.0);
  const RunResult run = runGame(script.text());
  ASSERT_EQ(run.ofKind("host").size(), 1u);
  EXPECT_EQ((*run.ofKind("host")[0])["op"].asString(), "openMoreApps");
  EXPECT_EQ(sceneShown(run, "ParentsCorner"), nullptr);
}

TEST(ParentsCorner, BeforeTheHomeScreensTouchGateTheButtonDoesNothing) {
  // The dump comes 2.5 s after this early press, time enough for the gate to show if the hold had
  // counted.
  const RunResult early = gateFromGrownUps(kHomeShown + 1.0);
  ASSERT_EQ(early.exitStatus, 0) << early.errorOutput;
  EXPECT_TRUE(nodesWithImage(*early.lastDump(), "parentcontrol_quesBox.png").empty());
  // No click either: the press itself is ignored, not just the opening of the gate.
  EXPECT_TRUE(audioEvents(early, "effect", "Other button.mp3").empty());
}

TEST(ParentsCorner, AWrongAnswerAsksANewSumAndOpensNothing) {
  const RunResult opened = gateFromGrownUps();
  const std::string wrong = wrongTile(*opened.lastDump());
  ASSERT_FALSE(wrong.empty());
  Script script;
  // The dumps fall 0.35 s and 0.95 s after the tap. The verdict comes at 0.3 s and the outcome at
  // 0.8 s, so the first shows the red answer and the second the next question.
  holdGrownUps(script.at(kHomeReady + 0.1)).wait(0.4).tap(wrong).wait(0.35).dump().wait(0.6).dump();
  // Runs on past the last dump, so that a corner or a more-apps page opened late would still be
  // recorded and fail the checks at the end.
  script.wait(1.0);
  const RunResult run = runGame(script.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  // The question has three boxes, a, b and the answer, in dump order; the answer's label is the
  // first child of the third. Null means that the gate is not open, so the null checks below also
  // check that it is.
  const auto answerOf = [](const JsonValue& dump) -> const JsonValue* {
    const auto boxes = nodesWithImage(dump, "parentcontrol_quesBox.png");
    if (boxes.size() != 3) return nullptr;
    for (const JsonValue* child : childrenOf(dump, *boxes[2])) return child;
    return nullptr;
  };
  ASSERT_NE(answerOf(*dumps[0]), nullptr);
  EXPECT_TRUE((*answerOf(*dumps[0]))["visible"].asBool());
  EXPECT_EQ((*answerOf(*dumps[0]))["color"].text(), "[255,0,0]");
  ASSERT_NE(answerOf(*dumps[1]), nullptr) << "the gate asks again";
  EXPECT_FALSE((*answerOf(*dumps[1]))["visible"].asBool()) << "a new question, unanswered";
  EXPECT_EQ(sceneShown(run, "ParentsCorner"), nullptr);
  EXPECT_TRUE(run.ofKind("host").empty());
}

// A store with done and undone activities, a record whose value is not its
// level (levels44 = 3), a record of a letter that is not open (levels91),
// and a setting that is not progress.
const std::vector<std::pair<std::string, int>> kMixedStore = {
    {"levels11", 1}, {"levels12", 2}, {"levels13", 3}, {"levels14", 4},
    {"levels21", 1}, {"levels23", 3}, {"levels31", 1}, {"levels42", 2},
    {"levels44", 3}, {"levels91", 1}, {"volume", 7}};

// One letter's place on the board as drawn, read back from its images and label.
struct Cell {
  std::string letters;
  bool open;
  std::vector<bool> done;  // the four activities
};

std::vector<Cell> cellsOf(const JsonValue& dump) {
  std::vector<Cell> cells;
  for (const JsonValue& node : dump["nodes"].items()) {
    const std::string image = node["image"].asString();
    if (image != "pc_cell_open.png" && image != "pc_cell_closed.png") continue;
    Cell cell{"", image == "pc_cell_open.png", {}};
    for (const JsonValue* child : childrenOf(dump, node)) {
      if ((*child)["type"].asString() == "Label") cell.letters = (*child)["text"].asString();
      const std::string mark = (*child)["image"].asString();
      if (mark.rfind("pc_mark_", 0) == 0) cell.done.push_back(mark != "pc_mark_todo.png");
    }
    cells.push_back(cell);
  }
  return cells;
}

TEST(ParentsCorner, TheBoardShowsTheStoreAsTheLetterPickerCountsIt) {
  // The board is filled from the store as the corner opens, so 0.2 s is enough; no touch is
  // needed.
  const RunResult run = runGame("wait 0.2\ndump\n", cornerRun(writeStore(kMixedStore)));
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto cells = cellsOf(*run.lastDump());
  ASSERT_EQ(cells.size(), 26u);
  // A key is the letter's number followed by the activity's, and counts when its value equals the
  // activity: levels23 = 3 marks B's third, while levels44 = 3 leaves D's fourth undone. I (9)
  // shows its mark although its own cell stays closed.
  const std::map<int, std::vector<bool>> done = {{1, {true, true, true, true}},
                                                 {2, {true, false, true, false}},
                                                 {3, {true, false, false, false}},
                                                 {4, {false, true, false, false}},
                                                 {9, {true, false, false, false}}};
  // Open: A always, B to E after a done activity of the letter before, and
  // J after I's record; levels44 = 3 is not done and opens nothing.
  const std::vector<int> open = {1, 2, 3, 4, 5, 10};
  for (int letter = 1; letter <= 26; ++letter) {
    const Cell& cell = cells[size_t(letter) - 1];
    const std::string letters{char('A' + letter - 1), char('a' + letter - 1)};
    EXPECT_EQ(cell.letters, letters);
    // A letter without records must still show four undone marks, not an empty list.
    const auto expected = done.count(letter) ? done.at(letter) : std::vector<bool>(4, false);
    EXPECT_EQ(cell.done, expected) << cell.letters;
    EXPECT_EQ(cell.open, std::count(open.begin(), open.end(), letter) == 1) << cell.letters;
  }
  // Six are open: 1 to 5 and 10. The line on the whole alphabet, checked next, names the same
  // letters as page ranges.
  EXPECT_NE(findNode(*run.lastDump(), "text", "Letters open: 6 of 26"), nullptr);
  EXPECT_NE(findNode(*run.lastDump(), "text", "whole alphabet: print pages 1-5, 10"), nullptr);
}

TEST(ParentsCorner, HoldingResetForTwoSecondsClearsOnlyTheProgress) {
  const std::string store = writeStore(kMixedStore);
  // Let go after 1.5 s: nothing happens. Then hold for the whole 2 s.
  Script script;
  script.at(kCornerReady).then(std::string("down ") + kReset).wait(1.5);
  script.then(std::string("up ") + kReset).wait(0.5);
  // The second press starts here. Were the first 1.5 s carried over, the reset would come about
  // 0.5 s after this moment instead of 2 s.
  const double held = script.now();
  script.then(std::string("down ") + kReset).wait(2.2).then(std::string("up ") + kReset);
  script.wait(0.2).dump();
  const RunResult run = runGame(script.text(), cornerRun(store));
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  std::vector<const JsonValue*> removes;
  const JsonValue* flush = nullptr;
  for (const JsonValue* e : run.ofKind("store")) {
    if ((*e)["op"].asString() == "remove") removes.push_back(e);
    // Keeps the first flush of the run, so the check on its time also shows that nothing was
    // flushed before the removals were complete.
    if ((*e)["op"].asString() == "flush" && !flush) flush = e;
  }
  // 26 letters with 4 activities each make 104 keys. The store holds only ten of them, so absent
  // keys are removed as well.
  ASSERT_EQ(removes.size(), 104u) << "every progress key, whatever it holds";
  EXPECT_NEAR(timeOf(removes.front()), held + 2.0, 2 * kFrame) << "not at the early let-go";
  // Letter by letter, activities in order: from letter 1, activity 1 to letter 26, activity 4.
  EXPECT_EQ((*removes.front())["key"].asString(), "levels11");
  EXPECT_EQ((*removes.back())["key"].asString(), "levels264");
  ASSERT_NE(flush, nullptr);
  EXPECT_GE(timeOf(flush), timeOf(removes.back()));
  // A new progress generation, so that other copies of the game drop the
  // records the reset removed rather than save them back; other settings
  // stay. The records wait aside in the history file for an undo that day.
  EXPECT_EQ(readStore(store),
            (engine::storage::SettingsRecords{{"progressGeneration", 1}, {"volume", 7}}));
  const auto kept = readStore(store + ".history");
  for (const auto& [key, value] : kMixedStore) {
    // The volume is a setting, not progress, so no undo copy is expected of it. levels44 = 3 is
    // expected with its odd value, since the copy goes by key and not by whether the activity
    // counts as done.
    if (key.starts_with("levels")) {
      EXPECT_EQ(kept.at("undo-" + key), value) << key;
    }
  }
  EXPECT_NE(findNode(*run.lastDump(), "text", "Letters open: 1 of 26"), nullptr);
  EXPECT_NE(findNode(*run.lastDump(), "text", "Progress cleared: undo it until midnight"), nullptr)
      << "the corner says what happened";

  // The letter picker then opens only letter 1.
  RunOptions picker;
  picker.args = {"--screen", "sublevel_screen", "--level", "1"};
  picker.storePath = store;
  // A separate run on the same store file, so the picker sees what was really written and nothing
  // left in memory.
  const RunResult after = runGame("wait 1\ndump\n", picker);
  EXPECT_EQ(countLogLines(after, "remain level"), 0);
  for (int letter = 1; letter <= 26; ++letter) {
    const JsonValue* tile =
        findNode(*after.lastDump(), "image", "Subls_alpha_" + std::to_string(letter) + ".png");
    ASSERT_NE(tile, nullptr);
    // In the picker an open letter has opacity 255 and a closed one 254, unlike the gate, where
    // 254 marks the right tile.
    EXPECT_EQ((*tile)["opacity"].asNumber(), letter == 1 ? 255 : 254) << letter;
  }
}

// The class gains the run set, as "class value" in order.
std::vector<std::string> classGains(const RunResult& run) {
  std::vector<std::string> gains;
  for (const JsonValue* e : audioEvents(run, "class_gain")) {
    // The gain is cut to a whole number, which suits switches that set 0 or 1; a gain of 0.5 would
    // read as 0 here.
    gains.push_back((*e)["class"].asString() + " " + std::to_string(int((*e)["value"].asNumber())));
  }
  return gains;
}

TEST(ParentsCorner, TheMusicSwitchIsTheHomeScreensSetting) {
  Script script;
  script.at(kCornerReady).tap(kMusic).wait(0.4).dump();
  // Back to the home screen in the same run, with time for it to come up and set its own music
  // volume.
  script.key("back").wait(4.0).dump();
  const RunResult run = runGame(script.text(), cornerRun());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto music = audioEvents(run, "music_volume");
  ASSERT_FALSE(music.empty());
  // Every volume set in the run must be 0, those after the return home included: the home screen
  // must not turn the music up again.
  for (const JsonValue* e : music) EXPECT_EQ((*e)["value"].asNumber(), 0);
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_NE(findNode(*dumps[0], "image", "pc_music_off.png"), nullptr);
  EXPECT_EQ((*dumps[1])["scene"].asString(), "Main_screen");
  EXPECT_NE(findNode(*dumps[1], "image", "hs_soundOff.png"), nullptr);
  EXPECT_TRUE(classGains(run).empty()) << "music is not a class of effects";

  // And the home's sound button is seen by the corner.
  Script back;
  // The sound button is tapped before the hold, and both runs below contain that tap, so the gate
  // opens at the same second in each and the tile's place carries over.
  holdGrownUps(back.at(kHomeReady + 0.1).tap(kSound).wait(0.5)).wait(0.4).dump();
  const RunResult opened = runGame(back.text());
  back.tap(rightTile(*opened.lastDump())).wait(2.0).dump();
  const RunResult home = runGame(back.text());
  EXPECT_EQ((*home.lastDump())["scene"].asString(), "ParentsCorner");
  EXPECT_NE(findNode(*home.lastDump(), "image", "pc_music_off.png"), nullptr);
}

TEST(ParentsCorner, TheEffectsAndVoiceSwitchesEachSilenceTheirOwnClassAndAreKept) {
  struct Case {
    const char* name;
    std::vector<const char*> taps;
    std::vector<std::string> gains;
    // The whole store expected afterwards, not just the keys of interest. Off is kept as 1 and on
    // as no record at all, which is why off and on again ends with an empty store.
    engine::storage::SettingsRecords kept;
    const char* effectsImage;
    const char* voiceImage;
  };
  const Case cases[] = {
      {"effects off",
       {kEffects},
       {"effect 0"},
       {{"effects_off", 1}},
       "pc_effects_off.png",
       "pc_voice_on.png"},
      {"voice off",
       {kVoice},
       {"voice 0"},
       {{"voice_off", 1}},
       "pc_effects_on.png",
       "pc_voice_off.png"},
      {"both off",
       {kEffects, kVoice},
       {"effect 0", "voice 0"},
       {{"effects_off", 1}, {"voice_off", 1}},
       "pc_effects_off.png",
       "pc_voice_off.png"},
      {"voice off and on again",
       {kVoice, kVoice},
       {"voice 0", "voice 1"},
       {},
       "pc_effects_on.png",
       "pc_voice_on.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, because the switches write to it and the next case must start
    // with both classes on.
    const std::string store = writeStore({});
    Script script;
    script.at(kCornerReady);
    for (const char* tap : c.taps) script.tap(tap).wait(0.4);
    script.dump();
    const RunResult run = runGame(script.text(), cornerRun(store));
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_EQ(classGains(run), c.gains);
    // A class gain is separate from the effects volume that the screens set themselves; a switch
    // that used the latter could be undone by the next screen.
    EXPECT_TRUE(audioEvents(run, "effects_volume").empty()) << "the screens' volume stays theirs";
    EXPECT_TRUE(audioEvents(run, "music_volume").empty());
    EXPECT_NE(findNode(*run.lastDump(), "image", c.effectsImage), nullptr);
    EXPECT_NE(findNode(*run.lastDump(), "image", c.voiceImage), nullptr);
    EXPECT_EQ(readStore(store), c.kept);
  }
}

TEST(ParentsCorner, AfterARestartEffectsAndVoiceStayOffAndTheMusicIsOn) {
  // Both switches were left off by an earlier run; there is no record for the music, which is
  // expected to play.
  const std::string store = writeStore({{"effects_off", 1}, {"voice_off", 1}, {"levels11", 1}});
  Script script;
  script.at(kHomeReady + 0.1);
  holdGrownUps(script).wait(0.4).dump();
  const RunResult opened = runGame(script.text(), storeRun(store));
  ASSERT_EQ(opened.exitStatus, 0) << opened.errorOutput;
  script.tap(rightTile(*opened.lastDump())).wait(2.0).dump();
  const RunResult run = runGame(script.text(), storeRun(store));
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto gains = audioEvents(run, "class_gain");
  // Exactly one gain for each class in the whole run: set at the start, and not set again when the
  // corner opens and shows the switches.
  EXPECT_EQ(classGains(run), (std::vector<std::string>{"effect 0", "voice 0"}));
  ASSERT_FALSE(gains.empty());
  EXPECT_EQ(timeOf(gains.front()), 0) << "before the first sound";
  const auto music = audioEvents(run, "music_volume");
  ASSERT_FALSE(music.empty());
  // The last volume set is what counts, since earlier ones may differ.
  EXPECT_NEAR((*music.back())["value"].asNumber(), 0.2, 1e-6) << "the music is not kept off";
  EXPECT_EQ((*run.lastDump())["scene"].asString(), "ParentsCorner");
  EXPECT_NE(findNode(*run.lastDump(), "image", "pc_effects_off.png"), nullptr);
  EXPECT_NE(findNode(*run.lastDump(), "image", "pc_voice_off.png"), nullptr);
  EXPECT_NE(findNode(*run.lastDump(), "image", "pc_music_on.png"), nullptr);
}

TEST(ParentsCorner, AFirstRunSetsNoClassGain) {
  // Long enough to take in the launch and the home screen, whose buttons answer after about 5 s.
  // With neither switch stored as off, not even a gain of 1 is set.
  const RunResult run = runGame("wait 12\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(classGains(run).empty());
}

TEST(ParentsCorner, ThePracticeSheetsAreOpenedThroughTheSystem) {
  Script script;
  // The corner starts with letter 3 selected, and the tap on B's cell must replace it: the sheet
  // asked for is number 2.
  script.at(kCornerReady).tap(cellOf(2)).wait(0.1).tap(kPrintLetter).wait(0.5);
  // The first sheet is asked for on A4, the paper at the start. This tap changes the paper to US
  // letter, so the second sheet, the whole alphabet, comes in that size.
  script.tap(kPaper).wait(0.5).tap(kPrintOpen).wait(0.5).dump();
  const RunResult run = runGame(script.text(), cornerRun(writeStore(kMixedStore), 3));
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  std::vector<std::pair<std::string, std::string>> opened;
  for (const JsonValue* e : run.ofKind("ui")) {
    if ((*e)["op"].asString() == "open_document") {
      // Collected in the order asked, so the comparison below checks the number and order of the
      // requests along with their names.
      opened.emplace_back((*e)["file"].asString(), (*e)["name"].asString());
    }
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"sheets/practice_2_a4.pdf", "brightpath-letter-B-a4.pdf"},
      {"sheets/practice_alphabet_us_letter.pdf", "brightpath-alphabet-us_letter.pdf"}};
  EXPECT_EQ(opened, expected);
  EXPECT_NE(findNode(*run.lastDump(), "text", "Letter"), nullptr) << "the paper shown";
  for (const auto& [file, name] : opened) {
    // The run records only that a document was asked for, so the file is looked up among the
    // assets to show that there is something to open.
    EXPECT_TRUE(std::filesystem::exists(std::string(BRIGHTPATH_ASSET_DIR) + "/" + file)) << file;
  }
}

// Neighbouring letters join into a range, even just two: 1, 2, 3, 7, 9, 10 gives 1-3, then 7
// alone, then 9-10.
TEST(PracticeSheets, TheOpenLettersAsPageRanges) {
  struct Case {
    std::vector<int> open;
    std::string pages;
  };
  const Case cases[] = {{{1}, "1"},
                        {{1, 2, 3, 4, 5}, "1-5"},
                        {{1, 2, 3, 7, 9, 10}, "1-3, 7, 9-10"},
                        {{1, 25, 26}, "1, 25-26"}};
  for (const Case& c : cases) {
    // Indexed by letter number, 1 to 26; entry 0 is there only to make the numbers fit and stays
    // false.
    std::array<bool, 27> open{};
    for (int letter : c.open) open[size_t(letter)] = true;
    EXPECT_EQ(sheets::pageRanges(open), c.pages);
  }
  // Sheets are named by the letter's number, so this needs no content pack, unlike the file name
  // below.
  EXPECT_EQ(sheets::letterSheet(26, sheets::Paper::kUsLetter), "sheets/practice_26_us_letter.pdf");
  // The default pack's letters name the saved copies.
  testing_support::TestRuntime runtime;
  // The runtime and the pack must be in place before letterFileName is called, since the letter in
  // the name comes from the pack: number 26 becomes Z.
  runtime.install();
  content::choose("");
  EXPECT_EQ(sheets::letterFileName(26, sheets::Paper::kA4), "brightpath-letter-Z-a4.pdf");
}

}  // namespace
