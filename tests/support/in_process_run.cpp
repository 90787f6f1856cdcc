/*
 * Runs a script through the headless runner by a direct call, so a crash ends the test process too
 * and errorOutput stays empty.
 */
#include "tests/support/in_process_run.h"

#include <fstream>

namespace testing_support {

RunResult runInProcess(const std::string& script, AppDelegate::StartScreen start,
                       platform::headless::HeadlessOptions options) {
  RunResult result;
  result.workDir = makeTempDir();
  options.scriptPath = result.workDir + "/script.txt";
  options.tracePath = result.workDir + "/trace.jsonl";
  // Only the assets folder can be the caller's; script, trace and screenshot paths are
  // overwritten.
  if (options.assetsDir.empty()) options.assetsDir = BRIGHTPATH_ASSET_DIR;
  options.screenshotDir = result.workDir;
  std::ofstream(options.scriptPath) << script;
  AppDelegate delegate(std::move(start));
  result.exitStatus = platform::headless::runHeadless(delegate, options, nullptr);
  result.events = readTrace(options.tracePath);
  return result;
}

}  // namespace testing_support
