// The runner's own interface: bad scripts and options are refused with a
// message that names them, and exit status 2; every frame is drawn; a quit
// signal ends a run at once.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/storage/settings_file_format.h"
#include "tests/support/headless_run.h"

namespace {

using testing_support::JsonValue;
using testing_support::runGame;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RunnerInterface, ABadScriptLineNamesItsNumberAndCommand) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"wait 1\njump 3 4\n", "script line 2: jump: unknown command"},
      {"# a comment\n\ntap 10\n", "script line 3: tap: expects 2 number(s)"},
      {"down 1 x\n", "script line 1: down: bad number 'x'"},
      {"wait -1\n", "script line 1: wait: time in seconds '-1' out of range (0 to 10000000)"},
      {"screenshot ../escape\n", "script line 1: screenshot: name may only hold"},
      {"key 6.5\n", "script line 1: key: key code must be a whole number"},
      // Numbers no field can take: each conversion would be undefined.
      {"key 99999999999\n", "script line 1: key: key code '99999999999' out of range"},
      {"key -1\n", "script line 1: key: key code '-1' out of range"},
      {"wait 1e300\n", "script line 1: wait: time in seconds '1e300' out of range"},
      {"drag 1 2 3 4 1e15\n", "script line 1: drag: time in seconds '1e15' out of range"},
      {"tap 1e39 5\n", "script line 1: tap: coordinate '1e39' out of range"},
      {"move 5 -1e7\n", "script line 1: move: coordinate '-1e7' out of range"},
      {"answer maybe\n", "script line 1: answer: expects yes or no"},
      // A finger after a touch's numbers: 0 to 9.
      {"down 1 2 10\n", "script line 1: down: finger '10' out of range (0 to 9)"},
      {"wait 1\nmove 1 2 -1\n", "script line 2: move: finger '-1' out of range (0 to 9)"},
      {"up 1 2 one\n", "script line 1: up: bad number 'one'"},
      {"tap 1 2 0.5\n", "script line 1: tap: finger must be a whole number"},
      {"drag 1 2 3 4 0.5 1 2\n", "script line 1: drag: expects 5 number(s) and an optional finger"},
      {"key back 1\n", "script line 1: key: expects 1 number(s)"},
  };
  for (const Case& c : cases) {
    const auto run = runGame(c.script);
    EXPECT_EQ(run.exitStatus, 2) << c.script;
    EXPECT_NE(run.errorOutput.find(c.message), std::string::npos) << run.errorOutput;
    EXPECT_TRUE(run.events.empty()) << "nothing runs after a bad script";
  }
}

TEST(RunnerInterface, BadOptionsAreRefused) {
  const char* const cases[][2] = {
      {"--window", "800"}, {"--window", "0x600"},   {"--letter", "27"},
      {"--level", "0"},    {"--screen", "Nowhere"}, {"--seed", "-3"},
  };
  for (const auto& c : cases) {
    testing_support::RunOptions options;
    options.args = {c[0], c[1]};
    const auto run = runGame("", options);
    EXPECT_EQ(run.exitStatus, 2) << c[0] << " " << c[1];
    EXPECT_NE(run.errorOutput.find(std::string("bad value for ") + c[0]), std::string::npos)
        << run.errorOutput;
  }
}

// Without screenshots every frame is still drawn, through the counting
// device: sprites, the letters' labels, the canvas and the particles.
TEST(RunnerInterface, EveryFrameIsDrawnWithoutScreenshots) {
  testing_support::RunOptions options;
  options.args = {"--screen", "phase_1_tracing", "--window", "1280x720"};
  const auto run = runGame("wait 1.2\ndrag 321 413 730 409 1\ndump\n", options);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_GT((*dumps[0])["draw_calls"].asNumber(), 3) << dumps[0]->text();
}

// A run ended from outside (a CI time limit, Ctrl-C) ends after the frame
// in progress, even one that takes screenshots (whose off-screen video
// must not turn the signal into a quit event nobody reads), and saves first.
TEST(RunnerInterface, AQuitSignalEndsTheRunAtOnceAndSavesFirst) {
  const std::string completeTracing = "wait 1.2\ndrag 321 413 730 409 1\n";
  struct Case {
    int signal;
    const char* name;
    std::string script;
    const char* after;  // the event the signal waits for
  };
  const Case cases[] = {
      {SIGTERM, "SIGTERM", completeTracing + "wait 100000\n", "store"},
      {SIGINT, "SIGINT", completeTracing + "wait 100000\n", "store"},
      {SIGTERM, "SIGTERM", completeTracing + "screenshot a\nwait 100000\n", "screenshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    testing_support::RunOptions options;
    options.args = {"--screen", "phase_1_tracing", "--letter", "1", "--level", "1"};
    options.storePath = testing_support::makeTempDir() + "/settings";
    options.signal = c.signal;
    options.signalAfterEvent = c.after;
    const auto run = runGame(c.script, options);
    ASSERT_EQ(run.exitStatus, 128 + c.signal) << run.errorOutput;
    ASSERT_GE(run.events.size(), 2u);
    const JsonValue& last = run.events.back();
    EXPECT_EQ(last["ev"].asString(), "quit");
    EXPECT_EQ(last["signal"].asString(), c.name);
    const JsonValue& beforeLast = run.events[run.events.size() - 2];
    EXPECT_EQ(beforeLast["ev"].asString(), "store");
    EXPECT_EQ(beforeLast["op"].asString(), "flush");
    EXPECT_LT(last["t"].asNumber(), 1000) << "the run went on after the signal";
    std::string error;
    const auto saved = engine::storage::parseSettingsFile(readFile(options.storePath), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->at("levels11"), 1);
  }
}

TEST(RunnerInterface, TheSameScriptAndSeedGiveTheSameTrace) {
  const char* script = "wait 1.2\ndrag 321 413 730 409 1\ntap 960 701\nwait 2\ndump\n";
  testing_support::RunOptions options;
  options.args = {"--screen", "phase_1_tracing", "--seed", "7"};
  const auto first = runGame(script, options);
  const auto second = runGame(script, options);
  ASSERT_EQ(first.events.size(), second.events.size());
  for (size_t i = 0; i < first.events.size(); ++i) {
    EXPECT_EQ(first.events[i].text(), second.events[i].text()) << "event " << i;
  }
}

}  // namespace

namespace {

// A development run that opens an activity directly runs it at its own
// level, so its record lands under a real key.
TEST(RunnerInterface, AnActivityOpenedDirectlyRunsAtItsOwnLevel) {
  struct Case {
    std::vector<std::string> args;
    const char* key;
  };
  const Case cases[] = {
      {{"--screen", "phase_1_tracing", "--letter", "2"}, "levels21"},
      {{"--screen", "phase_1_tracing"}, "levels11"},
  };
  for (const Case& c : cases) {
    testing_support::RunOptions options;
    options.args = c.args;
    const auto run = runGame("wait 1.2\ndrag 321 413 730 409 1\n", options);
    const JsonValue* set = run.first([](const JsonValue& e) {
      return e["ev"].asString() == "store" && e["op"].asString() == "set";
    });
    ASSERT_NE(set, nullptr);
    EXPECT_EQ((*set)["key"].asString(), c.key);
  }
}

}  // namespace
