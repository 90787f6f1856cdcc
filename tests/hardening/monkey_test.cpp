// The monkey through the executable, as CI runs it: from launch, a fixed
// seed, the store in a file; and the checks it makes on the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/storage/file_store.h"
#include "engine/storage/memory_store.h"
#include "platform/hardening/checked_settings_store.h"
#include "platform/hardening/monkey.h"
#include "shell/screen_catalog.h"
#include "tests/support/headless_run.h"

namespace {

using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::RunResult;

// Plays the game with seeded random input and judges the run by what it leaves behind. The first
// tests launch the game through runGame and look only at exit status, error output and logged
// events; played() reduces that log to a list two runs can be compared by. The tests in
// platform::hardening start no game: they ask a Monkey for its commands, or wrap a settings store
// in a CheckedSettingsStore, and inspect the result directly. Seeds are fixed throughout, so a
// failing run can be repeated.
RunResult runMonkey(long events, unsigned long seed, const std::string& storePath = {},
                    const std::string& language = {}) {
  RunOptions options;
  options.args = {"--monkey", std::to_string(events), "--seed", std::to_string(seed)};
  // An empty language leaves the flag out altogether instead of passing an empty value.
  if (!language.empty()) options.args.insert(options.args.end(), {"--language", language});
  options.storePath = storePath;
  return runGame("", options);
}

// What the monkey did and what the game showed, in order.
std::vector<std::string> played(const RunResult& run) {
  std::vector<std::string> lines;
  for (const auto& e : run.events) {
    const std::string ev = e["ev"].asString();
    // Inputs and scene changes go into one list, so two runs compare equal only if each scene also
    // appeared at the same point among the inputs.
    if (ev == "monkey") lines.push_back(e["script"].asString());
    if (ev == "scene") lines.push_back("scene " + e["name"].asString());
  }
  return lines;
}

TEST(Monkey, AFixedSeedPlaysFromLaunchWithoutAFinding) {
  constexpr long kEvents = 10000;
  const std::string store = testing_support::makeTempDir() + "/settings";
  const RunResult run = runMonkey(kEvents, 20261223, store);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_NE(
      run.errorOutput.find(std::to_string(kEvents) + " events from seed 20261223, no finding"),
      std::string::npos)
      << run.errorOutput;
  // The log holds one "monkey" entry per event, so a run that stopped early would show up here as
  // a short count.
  EXPECT_EQ(run.ofKind("monkey").size(), size_t(kEvents));
  EXPECT_TRUE(run.ofKind("monkey_finding").empty());
  // It roams the whole game, not a corner of it.
  std::set<std::string> visited;
  for (const auto* e : run.ofKind("scene")) visited.insert((*e)["name"].asString());
  // The list comes from the catalogue, so a screen added there must also come up within these
  // 10000 events.
  for (std::string_view screen : shell::knownScreens()) {
    EXPECT_EQ(visited.count(std::string(screen)), 1u) << screen << " never shown";
  }
}

// Every pack, with every letter open so that the monkey reaches them all:
// each activity plays, and every picture and clip it asks for is there.
TEST(Monkey, EveryContentPackPlaysEveryActivityWithoutAFindingOrAMissingFile) {
  constexpr long kEvents = 6000;
  for (const char* language : {"en-US", "en-GB", "it-IT"}) {
    // A fresh directory for each language keeps one pack's progress out of the next pack's run.
    const std::string store = testing_support::makeTempDir() + "/settings";
    {
      // The inner scope destroys this store before the game is started on the same path; the flush
      // has put the keys on disk by then.
      engine::storage::FileStore records(store);
      for (int letter = 1; letter < 26; ++letter) {
        // The key is the letter's number followed by the digit 1: letter 1 gives "levels11",
        // letter 12 gives "levels121".
        records.setIntegerForKey("levels" + std::to_string(letter) + "1", 1);
      }
      records.flush();
    }
    const RunResult run = runMonkey(kEvents, 20270104, store, language);
    ASSERT_EQ(run.exitStatus, 0) << language << ": " << run.errorOutput;
    EXPECT_TRUE(run.ofKind("monkey_finding").empty()) << language;
    EXPECT_TRUE(run.ofKind("asset_missing").empty()) << language;
    std::set<std::string> visited;
    for (const auto* e : run.ofKind("scene")) visited.insert((*e)["name"].asString());
    for (const char* activity :
         {"phase_1_tracing", "phase_2_words", "Phase_3_findLetter", "phase_4_guess_objects"}) {
      EXPECT_EQ(visited.count(activity), 1u) << language << ": " << activity << " never shown";
    }
    // The pack's own clips are the ones spoken.
    size_t ownClips = 0;
    for (const auto* e : run.ofKind("audio")) {
      const std::string file = (*e)["file"].asString();
      // rfind from position 0 can match only at the start, so this is a prefix test: "it-IT/" must
      // open the path. The bool adds 0 or 1.
      ownClips += file.rfind(std::string(language) + "/", 0) == 0;
    }
    if (std::string(language) == "it-IT") {
      EXPECT_GT(ownClips, 0u);
    }
  }
}

TEST(Monkey, TheSameSeedReplaysTheSameRun) {
  const RunResult first = runMonkey(400, 11), again = runMonkey(400, 11),
                  other = runMonkey(400, 12);
  ASSERT_EQ(first.exitStatus, 0) << first.errorOutput;
  EXPECT_EQ(played(first), played(again));
  // Guards the check above: if the seed were ignored, all three runs would be alike and only this
  // line would fail.
  EXPECT_NE(played(first), played(other));
}

}  // namespace

namespace platform::hardening {
namespace {

using engine::storage::FileStore;
using engine::storage::MemoryStore;
using headless::Command;
using headless::formatCommand;
using headless::kMaxFinger;

// A store that forgets what it is told.
class ForgetfulStore final : public engine::storage::SettingsStore {
 public:
  // Handing back the caller's default makes every written value look lost on the next read.
  int getIntegerForKey(std::string_view, int defaultValue) override { return defaultValue; }
  void setIntegerForKey(std::string_view, int) override {}
  void removeKey(std::string_view) override {}
  void flush() override {}
  void setMergeRules(engine::storage::MergeRules) override {}
};

// The share of the monkey's taps that land in `box`, over many events.
double tapsInside(Monkey& monkey, const engine::Scene* shown, const engine::Rect& box) {
  int taps = 0, inside = 0;
  for (int i = 0; i < 2000; ++i) {
    for (const Command& c : monkey.next(shown)) {
      // One event may yield several commands; only taps enter the share, so drags and the rest do
      // not dilute it.
      if (c.kind != Command::Kind::kTap) continue;
      ++taps;
      inside += box.containsPoint({float(c.numbers[0]), float(c.numbers[1])});
    }
  }
  // Needs at least one tap. With none this is 0.0 / 0, a NaN, which fails the greater-than and the
  // less-than checks alike.
  return double(inside) / taps;
}

TEST(Monkey, TapsLeanTowardsWhatTheSceneShows) {
  engine::Director::reset();
  auto scene = engine::Scene::create();
  auto* sprite = scene->addChild(engine::render::Sprite::create("no such picture.png"));
  sprite->setPosition(800, 600);  // a 64 x 64 placeholder, 0.5 % of the screen
  // The sprite is centred on its position, so the corner is 800 - 32 = 768 and 600 - 32 = 568.
  // Evenly spread taps would land here about once in 200, far from the 0.7 asked for.
  const engine::Rect box{768, 568, 64, 64};
  Monkey monkey(3, {1024, 768});
  EXPECT_GT(tapsInside(monkey, scene.get(), box), 0.7);
  sprite->setOpacity(0);
  EXPECT_LT(tapsInside(monkey, scene.get(), box), 0.05);
  // Opacity 1 is enough to count as shown. Restoring it first means the later drop can come only
  // from setVisible(false).
  sprite->setOpacity(1);
  EXPECT_GT(tapsInside(monkey, scene.get(), box), 0.7);
  sprite->setVisible(false);
  EXPECT_LT(tapsInside(monkey, scene.get(), box), 0.05);
  engine::Director::destroy();
}

// Some events put a second finger down while the first is on the screen,
// and lift them in every order; every event lifts each finger it put down.
TEST(Monkey, PlaysSecondFingersAndLiftsEveryFinger) {
  Monkey monkey(5, {1024, 768});
  int secondFingers = 0;
  std::set<std::string> endings;
  for (int event = 0; event < 3000; ++event) {
    bool down[kMaxFinger + 1] = {};
    std::string lifts;
    for (const Command& c : monkey.next(nullptr)) {
      const bool touches = c.kind == Command::Kind::kDown || c.kind == Command::Kind::kMove ||
                           c.kind == Command::Kind::kUp;
      if (!touches) continue;
      // Must stop the test here, before the finger number is used as an index into down.
      ASSERT_LE(c.finger, 1);
      if (c.kind == Command::Kind::kDown) {
        // A finger may go down only while it is up; moves and lifts, checked below, need it down.
        EXPECT_FALSE(down[c.finger]) << formatCommand(c);
        down[c.finger] = true;
        secondFingers += c.finger == 1;
      } else {
        EXPECT_TRUE(down[c.finger]) << formatCommand(c) << " with no finger " << c.finger;
      }
      if (c.kind == Command::Kind::kUp) {
        down[c.finger] = false;
        // Records the order of lifting: first finger down but last up gives "10".
        lifts += std::to_string(c.finger);
      }
    }
    for (bool stillDown : down) EXPECT_FALSE(stillDown) << "event " << event;
    // One-finger events leave a single digit and are skipped. Lifting the same finger twice would
    // add "00" or "11" and break the exact comparison at the end.
    if (lifts.size() == 2) endings.insert(lifts);
  }
  EXPECT_GT(secondFingers, 50);
  EXPECT_EQ(endings, (std::set<std::string>{"01", "10"}));
}

TEST(CheckedSettingsStore, FaultsOnBadKeysLostValuesAndBrokenFiles) {
  namespace fs = std::filesystem;
  {
    MemoryStore memory;
    CheckedSettingsStore checked(memory, nullptr);
    checked.setIntegerForKey("levels11", 1);
    EXPECT_EQ(checked.getIntegerForKey("levels11"), 1);
    EXPECT_TRUE(checked.fault().empty()) << checked.fault();
    // The fault is raised by the write itself, with no read or flush needed.
    checked.setIntegerForKey("bad key with spaces", 1);
    EXPECT_NE(checked.fault().find("invalid key"), std::string::npos) << checked.fault();
  }
  {
    ForgetfulStore forgetful;
    CheckedSettingsStore checked(forgetful, nullptr);
    checked.setIntegerForKey("levels11", 1);
    // Only this read can reveal the loss, so its result is dropped and the fault examined instead.
    checked.getIntegerForKey("levels11");
    EXPECT_NE(checked.fault().find("reads 0 after 1 was written"), std::string::npos)
        << checked.fault();
  }
  {
    const std::string dir = testing_support::makeTempDir();
    FileStore file(dir + "/settings");
    // The same store is passed twice: as the one to forward to, and as the file to check.
    CheckedSettingsStore checked(file, &file);
    checked.setIntegerForKey("levels11", 1);
    checked.flush();
    EXPECT_TRUE(checked.fault().empty()) << checked.fault();
    // The temporary stream closes at the end of the statement, so the damage is on disk before
    // checkFile reads it.
    std::ofstream(dir + "/settings", std::ios::trunc) << "torn";
    checked.checkFile();
    EXPECT_NE(checked.fault().find("does not parse"), std::string::npos) << checked.fault();
    fs::remove_all(dir);
  }
  {
    const std::string dir = testing_support::makeTempDir();
    FileStore file(dir + "/settings");
    CheckedSettingsStore checked(file, &file);
    fs::remove_all(dir);  // the flush fails, and says so: no fault of the store's form
    checked.setIntegerForKey("levels11", 1);
    checked.flush();
    // A failed flush is counted apart from fault(), which stays empty.
    EXPECT_EQ(checked.failedFlushes(), 1);
    EXPECT_TRUE(checked.fault().empty()) << checked.fault();
  }
}

}  // namespace
}  // namespace platform::hardening
