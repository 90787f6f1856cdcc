// What a user sees on standard error: warnings and errors (a damaged store
// here), not the game's diagnostic lines, which the trace keeps all of;
// --verbose shows every line there too.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::RunResult;

// The lines of `text` that are not empty.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

RunResult tapWithADamagedStore(const std::vector<std::string>& args) {
  RunOptions options;
  options.storePath = testing_support::makeTempDir() + "/settings";
  std::ofstream(options.storePath) << "not a settings file\n";
  options.args = args;
  options.args.insert(options.args.end(), {"--screen", "Main_screen"});
  return runGame("wait 1\ntap 300 200\nwait 1\n", options);
}

TEST(LogLevels, StandardErrorShowsTheWarningsAndTheTraceEveryLine) {
  const RunResult run = tapWithADamagedStore({});
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const std::vector<std::string> trace = run.logLines();
  const std::vector<std::string> shown = linesOf(run.errorOutput);

  ASSERT_EQ(shown.size(), 1u) << run.errorOutput;
  EXPECT_EQ(shown[0].rfind("settings: ", 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find("is damaged"), std::string::npos) << shown[0];
  // The tap's diagnostic line is in the trace only.
  bool tapLogged = false;
  for (const std::string& line : trace) tapLogged |= line.rfind("Vec2(POSITION_X*", 0) == 0;
  EXPECT_TRUE(tapLogged);
  EXPECT_NE(std::find(trace.begin(), trace.end(), shown[0]), trace.end());
}

TEST(LogLevels, VerboseShowsEveryLineTheTraceHolds) {
  const RunResult run = tapWithADamagedStore({"--verbose"});
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(linesOf(run.errorOutput), run.logLines());
}

}  // namespace
