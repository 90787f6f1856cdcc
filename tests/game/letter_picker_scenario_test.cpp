// The letter picker as a child meets it: the grid popping in, the busy
// first seconds, letter taps, the back control and the back key. Through
// the headless runner, with assertions on the trace and the node dump.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "screens/sublevel_screen.h"
#include "shell/globals.h"
#include "tests/game/level_selection_scenarios.h"
#include "tests/support/in_process_run.h"

namespace {

using namespace level_selection_test;

std::string letterImage(int n) { return "Subls_alpha_" + std::to_string(n) + ".png"; }

// Letter n's resting place: its bottom-right corner, in the layer's units.
std::pair<double, double> gridCorner(int n) {
  if (n == 25) return {483, 224};
  if (n == 26) return {603, 224};
  return {243 + 120 * ((n - 1) % 6), 660 - 109 * ((n - 1) / 6)};
}

// The letters' middles once they have popped in, read from a run.
class Picker : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const RunResult run = runScreen("sublevel_screen", "wait 4.1\ndump\n");
    ASSERT_NE(run.lastDump(), nullptr);
    for (int n = 1; n <= 26; ++n) {
      const auto [x, y] = boxMiddle(node(*run.lastDump(), letterImage(n)));
      middles[n] = {worldToLayerX(x), y};
    }
  }
  static std::string tapLetter(int n, double dx = 0, double dy = 0) {
    return tapLayer(middles[n].first + dx, middles[n].second + dy);
  }
  static inline std::pair<double, double> middles[27];
};

constexpr char kBackControl[] = "tap 64 687\n";

TEST_F(Picker, LettersFillSixColumnsAndTheLastRowIsCentred) {
  const RunResult run = runScreen("sublevel_screen", "wait 4.1\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const JsonValue& dump = *run.lastDump();
  const JsonValue& first = node(dump, letterImage(1));
  for (int n = 1; n <= 26; ++n) {
    const JsonValue& letter = node(dump, letterImage(n));
    const auto [x, y] = gridCorner(n);
    EXPECT_NEAR(letter["pos"][0].asNumber(), layerToWorldX(x), 1e-3) << "letter " << n;
    EXPECT_NEAR(letter["pos"][1].asNumber(), y, 1e-3) << "letter " << n;
    // Placed by its bottom-right corner.
    const JsonValue& box = letter["world_box"];
    EXPECT_NEAR(box[0].asNumber() + box[2].asNumber(), letter["pos"][0].asNumber(), 1e-3);
    EXPECT_NEAR(box[1].asNumber(), letter["pos"][1].asNumber(), 1e-3);
    // Its lock is its child, at the same place on every letter.
    const JsonValue* lock = nullptr;
    for (const JsonValue& n2 : dump["nodes"].items()) {
      if (n2["parent"].asNumber() == letter["id"].asNumber()) lock = &n2;
    }
    ASSERT_NE(lock, nullptr) << "letter " << n;
    EXPECT_EQ((*lock)["image"].asString(), "ls_sub_lock.png");
    const JsonValue* firstLock = testing_support::findNode(dump, "image", "ls_sub_lock.png");
    EXPECT_NEAR((*lock)["pos"][0].asNumber() - letter["pos"][0].asNumber(),
                (*firstLock)["pos"][0].asNumber() - first["pos"][0].asNumber(), 1e-3);
    EXPECT_NEAR((*lock)["pos"][1].asNumber() - letter["pos"][1].asNumber(),
                (*firstLock)["pos"][1].asNumber() - first["pos"][1].asNumber(), 1e-3);
  }
}

// Each letter pops in 0.1 s after the one before, with the entry sound cut
// off after 0.1 s, and later hops in place, staggered the same way.
TEST_F(Picker, LettersPopInOneByOneWithTheEntrySoundAndLaterHop) {
  const RunResult run =
      runScreen("sublevel_screen", "wait 0.85\ndump\nwait 3.05\ndump\nwait 1.6\ndump\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto cues = effectsOf(run, "entry effect.mp3");
  ASSERT_EQ(cues.size(), 26u);
  for (int n = 1; n <= 26; ++n) {
    const JsonValue* cue = cues[n - 1];
    EXPECT_NEAR(timeOf(cue), 0.8 + 0.1 * n, 1e-6) << "letter " << n;
    const double id = (*cue)["id"].asNumber();
    const JsonValue* stop = run.first([id](const JsonValue& e) {
      return e["ev"].asString() == "audio" && e["op"].asString() == "stop" &&
             e["id"].asNumber() == id;
    });
    EXPECT_NEAR(timeOf(stop), timeOf(cue) + 0.1, 1e-6) << "letter " << n;
  }

  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 3u);
  for (int n = 1; n <= 26; ++n) {
    EXPECT_EQ(node(*dumps[0], letterImage(n))["scale"][0].asNumber(), 0) << n;
    EXPECT_NEAR(node(*dumps[1], letterImage(n))["scale"][0].asNumber(), 1, 1e-6) << n;
    EXPECT_EQ(node(*dumps[1], letterImage(n))["actions"].asNumber(), 1) << n;
  }
  // At 5.5 s letter 1 is in its first hop, letter 26 still waits for its.
  EXPECT_GT(node(*dumps[2], letterImage(1))["pos"][1].asNumber(), 660 + 5);
  EXPECT_NEAR(node(*dumps[2], letterImage(26))["pos"][1].asNumber(), 224, 1e-3);
}

// For its first 4 s the picker ignores taps on letter 1 and on the back
// control, and the back key; just after, letter 1 answers.
TEST_F(Picker, TheFirstFourSecondsIgnoreInput) {
  const RunResult run =
      runScreen("sublevel_screen", "wait 3.9\n" + tapLetter(1) + kBackControl +
                                       "key back\nwait 0.15\n" + tapLetter(1) + "wait 2\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto taps = effectsOf(run, "tap button.mp3");
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_GT(timeOf(taps[0]), 4.0);
  EXPECT_TRUE(effectsOf(run, "Other button.mp3").empty());
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "slide_in_r");
}

struct BetweenCase {
  const char* name;
  std::vector<std::pair<std::string, int>> records;
  int first, second;  // two neighbouring letters; the tap goes halfway
  int chosen;
};
void PrintTo(const BetweenCase& c, std::ostream* os) { *os << c.name; }

class PickerBetween : public Picker, public ::testing::WithParamInterface<BetweenCase> {};

// A tap halfway between two letters lies in both hit rectangles; the test
// runs from letter 1 up, past closed letters, and stops at the first hit.
TEST_P(PickerBetween, TheLowerNumberedOpenLetterIsChosen) {
  const BetweenCase& c = GetParam();
  const std::string store = writeStore(c.records);
  const double x = (middles[c.first].first + middles[c.second].first) / 2;
  const double y = (middles[c.first].second + middles[c.second].second) / 2;
  const RunResult run =
      runScreen("sublevel_screen", "wait 4.2\n" + tapLayer(x, y) + "wait 0.1\ndump\nwait 2\ndump\n",
                1, store);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  // Every letter stops; only the chosen one runs its tap pulse.
  for (int n = 1; n <= 26; ++n) {
    EXPECT_EQ(node(*dumps[0], letterImage(n))["actions"].asNumber(), n == c.chosen ? 1 : 0) << n;
  }
  // The celebration bursts 40 left of and 50 above the letter's corner.
  const JsonValue* burst = testing_support::findNode(*dumps[0], "file", "trainEndParticles.plist");
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE((*burst)["active"].asBool());
  const auto [cx, cy] = gridCorner(c.chosen);
  EXPECT_NEAR((*burst)["pos"][0].asNumber(), layerToWorldX(cx - 40), 1e-3);
  EXPECT_NEAR((*burst)["pos"][1].asNumber(), cy + 50, 1e-3);
  // Tracing opens on the chosen letter.
  EXPECT_EQ((*dumps[1])["scene"].asString(), "phase_1_tracing");
  EXPECT_NE(testing_support::findNode(*dumps[1], "image",
                                      "p1_capital_white_" + std::to_string(c.chosen) + ".png"),
            nullptr);
  std::filesystem::remove_all(std::filesystem::path(store).parent_path());
}

const std::vector<std::pair<std::string, int>> kLetters1To8Open = {
    {"levels11", 1}, {"levels21", 1}, {"levels31", 1}, {"levels41", 1},
    {"levels52", 2}, {"levels63", 3}, {"levels74", 4}};

INSTANTIATE_TEST_SUITE_P(
    Taps, PickerBetween,
    ::testing::Values(BetweenCase{"SideBySide", kLetters1To8Open, 2, 3, 2},
                      BetweenCase{"OneAboveTheOther", kLetters1To8Open, 1, 7, 1},
                      BetweenCase{"ClosedLowerNeighbour", {{"levels91", 1}}, 9, 10, 10},
                      BetweenCase{"ClosedUpperNeighbour", {}, 1, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// With which_level outside 1 to 4 a chosen letter pulses and nothing
// follows; after 5 s the picker answers again.
TEST_F(Picker, AChosenLetterWithoutALevelAnimatesAndGoesNowhere) {
  for (const int level : {0, 5, -1}) {
    AppDelegate::StartScreen start;
    start.createScene = [level] {
      which_level = level;
      return sublevel_screen::createScene();
    };
    const RunResult run =
        testing_support::runInProcess("wait 4.2\n" + tapLetter(1) + "wait 0.2\ndump\nwait 4.7\n" +
                                          tapLetter(1) + "wait 0.2\n" + tapLetter(1) + "wait 2\n",
                                      start);
    which_level = 0;
    which_alphabate_select = 1;
    ASSERT_EQ(run.exitStatus, 0) << "level " << level;
    EXPECT_TRUE(run.ofKind("transition").empty()) << "level " << level;
    // The first tap and the one after the busy 5 s; not the one between.
    const auto taps = effectsOf(run, "tap button.mp3");
    ASSERT_EQ(taps.size(), 2u) << "level " << level;
    EXPECT_GT(timeOf(taps[1]) - timeOf(taps[0]), 5.0);
    const JsonValue& letter = node(*run.ofKind("dump")[0], letterImage(1));
    EXPECT_GT(letter["scale"][0].asNumber(), 1.0);  // on its way to 1.1
    EXPECT_EQ(letter["actions"].asNumber(), 1);
  }
}

// The back control leaves for the level map; from the tap until the slide
// has ended, no touch or key reaches any screen; then the map receives
// input.
TEST_F(Picker, TheBackControlLeavesForTheLevelMapWithInputOff) {
  const RunResult run = runScreen("sublevel_screen", std::string("wait 4.2\n") + kBackControl +
                                                         "wait 0.3\ntap 500 400\nkey back\n" +
                                                         tapLetter(1) + "wait 0.8\ntap 500 400\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const double tap = expectLeftThroughControl(run, "slide_in_l", "Level_screen");
  EXPECT_EQ(touchesLogged(run, tap + 1, tap + 2), 1);
}

// Each picker built asks for one full-screen ad as it is built; the level
// map asks for none.
TEST_F(Picker, EachPickerRequestsOneFullScreenAd) {
  const std::string level1 = tapWorld(370, 585);
  const RunResult run =
      runScreen("Level_screen", "wait 2.6\n" + level1 + "wait 5\n" + kBackControl + "wait 3.5\n" +
                                    level1 + "wait 2\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  std::vector<double> requests;
  for (const JsonValue* e : run.ofKind("ads")) {
    EXPECT_EQ((*e)["op"].asString(), "show_fullscreen");
    requests.push_back(timeOf(e));
  }
  std::vector<double> pickersBuilt;
  for (const JsonValue* e : run.ofKind("transition")) {
    if ((*e)["kind"].asString() == "slide_in_r") pickersBuilt.push_back(timeOf(e));
  }
  ASSERT_EQ(pickersBuilt.size(), 2u);
  ASSERT_EQ(requests.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(requests[i], pickersBuilt[i], 1e-6);
}

TEST_F(Picker, TheBackKeyLeavesForTheLevelIntroOnce) {
  const RunResult run =
      runScreen("sublevel_screen", "wait 4.1\nkey 7\nkey 66\nkey back\nkey back\nwait 1.5\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "slide_in_l");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 0.5);
  EXPECT_NEAR(timeOf(sceneShown(run, "SplashScreenForLevel")), timeOf(transitions[0]) + 0.5, 1e-6);
}

// The textures a dump's nodes draw from: each shown sprite's atlas page (or
// its own file), plus one per particle system (its own blend mode).
size_t texturesInUse(const JsonValue& dump) {
  std::map<std::string, std::string> pageOf;
  std::ifstream index(std::string(BRIGHTPATH_ASSET_DIR) + "/atlas/index.tsv");
  for (std::string line; std::getline(index, line);) {
    const size_t tab = line.find('\t');
    const size_t next = line.find('\t', tab + 1);
    if (tab != std::string::npos)
      pageOf[line.substr(0, tab)] = line.substr(tab + 1, next - tab - 1);
  }
  std::set<std::string> textures;
  size_t particleSystems = 0;
  for (const JsonValue& node : dump["nodes"].items()) {
    if (!node["visible"].asBool() || node["opacity"].asNumber() == 0) continue;
    if (node["type"].asString() == "ParticleSystem") ++particleSystems;
    if (node["type"].asString() != "Sprite") continue;
    const std::string image = node["image"].asString();
    textures.insert(pageOf.contains(image) ? pageOf[image] : image);
  }
  return textures.size() + particleSystems;
}

// Open and locked letters alternate in the grid; their pictures share a page,
// so the grid costs one draw call whatever is locked. The picker has no
// clipping, so a frame takes at most one call per texture in use.
TEST(PickerDrawing, TilesAndLocksAreDrawnInOneBatchWhateverIsOpen) {
  const std::string everyOtherOpen =
      writeStore({{"levels11", 1}, {"levels31", 1}, {"levels51", 1}});
  for (const std::string& store : {std::string(), everyOtherOpen}) {
    SCOPED_TRACE(store.empty() ? "only A open" : "A to F open");
    const RunResult run =
        runScreen("sublevel_screen", "wait 4.1\nscreenshot picker\ndump\n", 1, store);
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    const JsonValue* dump = run.lastDump();
    ASSERT_NE(dump, nullptr);
    const double drawCalls = (*dump)["draw_calls"].asNumber();
    EXPECT_GE(drawCalls, 1);
    EXPECT_LE(drawCalls, double(texturesInUse(*dump)));
  }
}

}  // namespace
