// A child's first game, from launch, played as a child plays it: the
// splash, the home screen, Play, the level intro, level 1 on the level map
// and letter 1 in the picker; the four activities of letter 1, each left by
// its next control, back to the level map; then level 2 and the picker
// again, where the finished letter has opened letter 2.
//
// The runs start at a fixed time with a fixed seed and so repeat exactly:
// where the script needs to know where things stand (the letters of the
// picker, the find-the-letter puzzle, guess the object's right box), it is
// run up to that point with a dump and extended from what the dump shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/file_store.h"
#include "tests/game/activity_chain.h"
#include "tests/game/front_screens_fixture.h"
#include "tests/game/level_selection_scenarios.h"
#include "tests/support/headless_run.h"
#include "tests/support/needs_gl.h"
#include "tests/support/png_image.h"
#include "tests/support/trace_queries.h"

namespace {

using front_screens::kFrame;
using front_screens::Script;
using testing_support::JsonValue;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::timeOf;

// How each screen hands over: the pause before its scene change starts,
// and the change itself.
constexpr double kPlayBounce = 0.4;
constexpr double kIntroStays = 5;
constexpr double kBoardPulse = 0.6;
constexpr double kLetterPulse = 0.8;
constexpr double kChange = 1;
// How long the level map and the picker ignore touches after opening.
constexpr double kMapDeaf = 2.5;
constexpr double kPickerDeaf = 4;
// Play's first spin ends 4.4 s after the home screen shows.
constexpr double kPlayStill = front_screens::kHomeShown + 4.5;
// Picture words speaks the letter's name 2 s after opening.
constexpr double kWordsSaysTheLetter = 2;

// Trace times of changes begun by a call-back lag up to a frame.
constexpr double kWithinAFrame = 1.5 * kFrame;

// The boards' middles on the screen while at rest.
constexpr char kLevel1[] = "370 585";
constexpr char kLevel2[] = "762 585";

// Where the pictures of the journey are kept for people to look at.
const std::string kPictures = std::string(BRIGHTPATH_TEST_OUTPUT_DIR) + "/journey_pictures";

std::string letterImage(int n) { return "Subls_alpha_" + std::to_string(n) + ".png"; }

// The script without its screenshot lines: screenshots take no time, so
// the rest plays exactly as with them.
std::string withoutPictures(const std::string& script) {
  std::istringstream in(script);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("screenshot ", 0) != 0) kept += line + "\n";
  }
  return kept;
}

RunResult runFromLaunch(const std::string& script, const std::string& storePath = {}) {
  RunOptions options;
  options.args = {"--start-time", "1767225600", "--seed", "7"};
  options.storePath = storePath;
  return testing_support::runGame(script, options);
}

RunResult learn(const std::string& script) { return runFromLaunch(withoutPictures(script)); }

// Where a letter of the picker is tapped: its middle once it has popped in.
std::string letterPlace(const JsonValue& pickerDump, int n) {
  const auto [x, y] =
      level_selection_test::boxMiddle(level_selection_test::node(pickerDump, letterImage(n)));
  return std::to_string(x) + " " + std::to_string(y);
}

// The script of the whole journey, with screenshots along the way, and
// every screen it should show with the time it should show.
struct Journey {
  Script script;
  std::vector<std::pair<std::string, double>> scenes;
  double backOnTheMap = 0;  // guess the object's next control
  double secondWordsOpened = 0;
  std::vector<std::pair<double, double>> activityTimes;  // shown, next tapped

  void shows(const std::string& scene, double t) { scenes.emplace_back(scene, t); }

  // From the level map's opening: a level, then the picker until its
  // letters answer, with a dump there.
  void intoThePicker(double mapOpened, const char* level, const std::string& picture) {
    script.at(mapOpened + kMapDeaf + 0.1);
    const double tap = script.now();
    script.tap(level);
    const double opened = tap + kBoardPulse;
    shows("sublevel_screen", opened + kChange);
    script.at(opened + kPickerDeaf + 0.1).then("dump\nscreenshot " + picture);
  }
};

// Splits an activity's play after its first `lines` lines, where it is
// half done, for a picture of it then.
std::pair<std::string, std::string> splitAfter(const std::string& play, int lines) {
  size_t at = 0;
  for (int i = 0; i < lines && at != std::string::npos; ++i) at = play.find('\n', at) + 1;
  return {play.substr(0, at), play.substr(at)};
}

Journey planJourney() {
  Journey j;
  j.shows("SplashScreen", 0);
  j.shows("Main_screen", front_screens::kHomeShown);
  // Play takes touches 2.9 s after the home screen shows; the child waits
  // until its first spin is over and it stands still.
  j.script.at(kPlayStill).then("screenshot home");
  const double play = j.script.now();
  j.script.tap(front_screens::kPlay);
  const double introOpened = play + kPlayBounce;
  j.shows("SplashScreenForLevel", introOpened + kChange);
  j.script.at(introOpened + kChange + 1).then("screenshot intro");
  const double mapOpened = introOpened + kIntroStays;
  j.shows("Level_screen", mapOpened + kChange);
  j.script.at(mapOpened + kMapDeaf).then("screenshot level_map");
  j.intoThePicker(mapOpened, kLevel1, "picker");

  const RunResult atPicker = learn(j.script.text());
  const JsonValue* picker = activity_chain::dumpOf(atPicker, "sublevel_screen");
  if (!picker) {
    ADD_FAILURE() << "the journey did not reach the picker";
    return j;
  }
  const double firstLetterTap = j.script.now();
  j.script.tap(letterPlace(*picker, 1));
  const double tracingOpened = firstLetterTap + kLetterPulse;
  j.script.at(tracingOpened);

  const std::vector<activity_chain::Stage> stages =
      activity_chain::learnStages(j.script.text(), learn);
  if (stages.size() != 4) return j;
  // Where each activity is half done: tracing after the capital's stroke,
  // picture words after the first box, find the letter after the first
  // letter, guess the object once its boxes are open.
  const int halfDone[] = {2, 3, 3, 1};
  const char* names[] = {"tracing", "words", "find", "guess"};
  double opened = tracingOpened;
  for (size_t i = 0; i < stages.size(); ++i) {
    j.shows(stages[i].scene, opened + kChange);
    const auto [first, rest] = splitAfter(stages[i].play, halfDone[i]);
    const std::string name = names[i];
    j.script.then(first).then("screenshot " + name + "_playing").then(rest);
    j.script.then("screenshot " + name + "_done");
    j.activityTimes.emplace_back(opened + kChange, j.script.now());
    opened = j.script.now();
    j.script.tap(stages[i].next);
  }
  j.backOnTheMap = opened;
  j.shows("Level_screen", opened + kChange);

  j.intoThePicker(opened, kLevel2, "picker_after");
  const double letterTap = j.script.now();
  j.script.tap(letterPlace(*picker, 2));
  j.secondWordsOpened = letterTap + kLetterPulse;
  j.shows("phase_2_words", j.secondWordsOpened + kChange);
  j.script.at(j.secondWordsOpened + kWordsSaysTheLetter + 0.5).then("screenshot words_letter_2");
  return j;
}

class WholeGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { journey = new Journey(planJourney()); }
  static void TearDownTestSuite() { delete journey; }
  static inline Journey* journey = nullptr;
};

TEST_F(WholeGame, FromLaunchThroughLetterOneToLetterTwo) {
  ASSERT_EQ(journey->activityTimes.size(), 4u) << "the journey could not be planned";
  const std::string folder = testing_support::makeTempDir();
  const std::string storePath = folder + "/settings";
  const RunResult run = runFromLaunch(withoutPictures(journey->script.text()), storePath);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  // Every screen in order, each when it should show.
  const auto scenes = run.ofKind("scene");
  ASSERT_EQ(scenes.size(), journey->scenes.size());
  for (size_t i = 0; i < scenes.size(); ++i) {
    const auto& [name, t] = journey->scenes[i];
    EXPECT_EQ((*scenes[i])["name"].asString(), name) << "screen " << i;
    EXPECT_NEAR(timeOf(scenes[i]), t, kWithinAFrame) << name;
  }

  // One record per activity, written while it is played, and in the file.
  const auto sets = testing_support::storeSets(run);
  ASSERT_EQ(sets.size(), 4u);
  engine::storage::FileStore store(storePath);
  for (int level = 1; level <= 4; ++level) {
    const JsonValue& set = *sets[size_t(level - 1)];
    const std::string key = "levels1" + std::to_string(level);
    EXPECT_EQ(set["key"].asString(), key);
    EXPECT_EQ(set["value"].asNumber(), level);
    const auto [shown, nextTapped] = journey->activityTimes[size_t(level - 1)];
    EXPECT_GT(timeOf(&set), shown) << key;
    EXPECT_LE(timeOf(&set), nextTapped) << key;
    EXPECT_EQ(store.getIntegerForKey(key), level) << key;
  }

  // In the picker letter 2 was closed and is now open; letter 3 stays shut.
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  for (const JsonValue* dump : dumps) ASSERT_EQ((*dump)["scene"].asString(), "sublevel_screen");
  using level_selection_test::node;
  EXPECT_EQ(node(*dumps[0], letterImage(2))["opacity"].asNumber(), 254);
  EXPECT_EQ(node(*dumps[1], letterImage(2))["opacity"].asNumber(), 255);
  EXPECT_EQ(node(*dumps[1], letterImage(3))["opacity"].asNumber(), 254);

  // Letter 2's picture words: its own name, spoken as it opens (letter 1's
  // find the letter may have spoken it before, for a falling letter B).
  std::vector<double> secondName;
  for (const JsonValue* e : testing_support::effectsOf(run, "p2_alphabate_2.mp3")) {
    if (timeOf(e) >= journey->secondWordsOpened) secondName.push_back(timeOf(e));
  }
  ASSERT_FALSE(secondName.empty());
  EXPECT_NEAR(secondName[0], journey->secondWordsOpened + kWordsSaysTheLetter, kWithinAFrame);
  for (const JsonValue* e : testing_support::effectsOf(run, "p2_alphabate_1.mp3")) {
    EXPECT_LT(timeOf(e), journey->backOnTheMap);
  }
  std::filesystem::remove_all(folder);
}

// The share of pixels inside a dumped node's box that differ clearly
// between two pictures of the same screen.
double changedWithin(const testing_support::PngImage& a, const testing_support::PngImage& b,
                     const JsonValue& node) {
  const JsonValue& box = node["world_box"];
  const int left = int(box[0].asNumber()), width = int(box[2].asNumber());
  const int top = 768 - int(box[1].asNumber() + box[3].asNumber()), height = int(box[3].asNumber());
  int changed = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
      changed += most > 48;
    }
  }
  return double(changed) / double(width * height);
}

// The same journey with a picture at every step, kept in journey_pictures
// in the build folder. Drawing changes nothing in the game; on the screen,
// letter 2's lock is there on the first visit to the picker and gone on the
// second, while letter 3's stays.
TEST_F(WholeGame, PicturesAlongTheWay) {
  ASSERT_EQ(journey->activityTimes.size(), 4u) << "the journey could not be planned";
  const RunResult run = runFromLaunch(journey->script.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto shots = run.ofKind("screenshot");
  ASSERT_EQ(shots.size(), 14u);
  if ((*shots[0])["skipped"].asBool()) SKIP_WITHOUT_GL_UNLESS_CI((*shots[0])["reason"].asString());
  std::filesystem::create_directories(kPictures);
  for (const JsonValue* shot : shots) {
    const std::string name = (*shot)["name"].asString();
    ASSERT_TRUE((*shot)["ok"].asBool()) << name;
    std::filesystem::copy_file(run.workDir + "/" + name + ".png", kPictures + "/" + name + ".png",
                               std::filesystem::copy_options::overwrite_existing);
  }

  const RunResult plain = runFromLaunch(withoutPictures(journey->script.text()));
  // A run with pictures draws only the frames it captures, one without them
  // every frame (GL-less), so their dumps count different draw calls.
  const auto withoutDrawCalls = [](const JsonValue& e) {
    std::string text = e.text();
    const size_t at = text.find("\"draw_calls\":");
    if (at != std::string::npos) {
      const size_t end = text.find_first_of(",}", at);
      text.erase(at, end - at + (text[end] == ',' ? 1 : 0));
    }
    return text;
  };
  std::vector<std::string> drawn, notDrawn;
  for (const JsonValue& e : run.events) {
    if (e["ev"].asString() != "screenshot") drawn.push_back(withoutDrawCalls(e));
  }
  for (const JsonValue& e : plain.events) notDrawn.push_back(withoutDrawCalls(e));
  EXPECT_EQ(drawn, notDrawn);

  testing_support::PngImage before, after;
  ASSERT_TRUE(before.load(run.workDir + "/picker.png"));
  ASSERT_TRUE(after.load(run.workDir + "/picker_after.png"));
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  auto lockOf = [&](int n) {
    const JsonValue& letter = level_selection_test::node(*dumps[0], letterImage(n));
    return front_screens::childrenOf(*dumps[0], letter).at(0);
  };
  EXPECT_GT(changedWithin(before, after, *lockOf(2)), 0.15);
  EXPECT_LT(changedWithin(before, after, *lockOf(3)), 0.02);
}

}  // namespace
