// Runs the game executable headless with a script, the way any outside
// test would, and reads back its trace.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/json_value.h"

namespace testing_support {

// One frame of the runner's virtual clock, in seconds.
inline constexpr double kFrame = 1.0 / 60;

struct RunResult {
  int exitStatus = -1;
  std::string errorOutput;        // the process's standard error
  std::vector<JsonValue> events;  // the trace, line by line
  std::string workDir;            // holds the trace and screenshots

  // Events of one kind ("ev"), in order.
  std::vector<const JsonValue*> ofKind(const std::string& ev) const;
  // The first event matching, or null.
  const JsonValue* first(const std::function<bool(const JsonValue&)>& match) const;
  // Log lines' texts, in order.
  std::vector<std::string> logLines() const;
  // The last dump event, or null.
  const JsonValue* lastDump() const;
};

struct RunOptions {
  std::vector<std::string> args;  // extra command-line options
  std::string storePath;          // empty: the store lives in memory
  // When set: sends `signal` to the run once its trace holds an event of
  // this kind ("ev"). A run still going 30 s later is killed, exit status -2.
  std::string signalAfterEvent;
  int signal = 0;
  // When set (with signalAfterEvent, instead of `signal`): the run is
  // stopped once its trace holds that event, this is called while it stands
  // still (to run a second copy, say), and then the run goes on.
  std::function<void()> whilePaused;
};

RunResult runGame(const std::string& script, const RunOptions& options = {});

// The events of a trace file.
std::vector<JsonValue> readTrace(const std::string& path);

// A fresh temporary folder for a test.
std::string makeTempDir();

// In a dump: the first node whose "image" (or "file") is `name`.
const JsonValue* findNode(const JsonValue& dump, const std::string& key, const std::string& value);

}  // namespace testing_support
