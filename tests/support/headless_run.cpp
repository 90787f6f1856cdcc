/*
 * Runs the game as a child process and turns the files it leaves behind into a RunResult. runGame
 * writes the script into a work folder, spawns the executable with its trace and standard error
 * directed there, waits for it to end and then parses the trace. If the options ask for a signal
 * or a pause, signalWhenTraced does the waiting and polls that same trace while the child may
 * still be writing it. The event queries return pointers into the result's events, so these hold
 * only while that vector is alive and unchanged.
 */
#include "tests/support/headless_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {

std::string makeTempDir() {
  std::string pattern = "/tmp/brightpath-test-XXXXXX";
  // mkdtemp replaces the X's in the string's own buffer, so pattern then holds the new folder's
  // name.
  if (!mkdtemp(pattern.data())) return "/tmp";
  return pattern;
}

std::vector<const JsonValue*> RunResult::ofKind(const std::string& ev) const {
  std::vector<const JsonValue*> found;
  for (const JsonValue& e : events) {
    if (e["ev"].asString() == ev) found.push_back(&e);
  }
  return found;
}

const JsonValue* RunResult::first(const std::function<bool(const JsonValue&)>& match) const {
  for (const JsonValue& e : events) {
    if (match(e)) return &e;
  }
  return nullptr;
}

std::vector<std::string> RunResult::logLines() const {
  std::vector<std::string> lines;
  for (const JsonValue* e : ofKind("log")) lines.push_back((*e)["text"].asString());
  return lines;
}

const JsonValue* RunResult::lastDump() const {
  const auto dumps = ofKind("dump");
  // The pointer outlives the local list because it points into events.
  return dumps.empty() ? nullptr : dumps.back();
}

namespace {

bool traceHolds(const std::string& tracePath, const std::string& ev) {
  // Reads the whole trace again on each call; a file not yet created gives no events, so polling
  // can start right after the spawn.
  for (const JsonValue& event : readTrace(tracePath)) {
    if (event["ev"].asString() == ev) return true;
  }
  return false;
}

int exitStatusOf(int status) {
  // A death by signal maps as in a shell: SIGTERM, 15, gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sends options.signal (or pauses the run for options.whilePaused) once the
// trace holds options.signalAfterEvent and returns the run's exit status: -2
// when it had to be killed, not having ended within 30 s of the signal.
int signalWhenTraced(pid_t pid, const std::string& tracePath, const RunOptions& options) {
  using namespace std::chrono;
  int status = 0;
  // The sleep paces both polling loops. A true result means the child has been reaped, so its pid
  // must not be waited for or signalled afterwards.
  const auto ended = [&] {
    std::this_thread::sleep_for(milliseconds(5));
    return waitpid(pid, &status, WNOHANG) == pid;
  };
  // If the event has not come after 60 s, the signal or pause goes ahead anyway.
  for (auto until = steady_clock::now() + seconds(60);
       steady_clock::now() < until && !traceHolds(tracePath, options.signalAfterEvent);) {
    if (ended()) return exitStatusOf(status);
  }
  if (options.whilePaused) {
    kill(pid, SIGSTOP);
    // SIGSTOP takes effect asynchronously; WUNTRACED lets this wait return once the child really
    // stands still, before the callback runs.
    if (waitpid(pid, &status, WUNTRACED) != pid) return -1;
    if (!WIFSTOPPED(status)) return exitStatusOf(status);  // it ended first
    options.whilePaused();
    kill(pid, SIGCONT);
  } else {
    kill(pid, options.signal);
  }
  for (auto until = steady_clock::now() + seconds(30); steady_clock::now() < until;) {
    if (ended()) return exitStatusOf(status);
  }
  kill(pid, SIGKILL);
  // Reaps the killed child; its status is dropped in favour of -2, which no exit code or signal
  // number maps to.
  waitpid(pid, nullptr, 0);
  return -2;
}

}  // namespace

RunResult runGame(const std::string& script, const RunOptions& options) {
  RunResult result;
  result.workDir = makeTempDir();
  const std::string scriptPath = result.workDir + "/script.txt";
  const std::string tracePath = result.workDir + "/trace.jsonl";
  const std::string errorPath = result.workDir + "/stderr.txt";
  // The temporary stream closes at the end of this statement, so the script is on file before the
  // child starts.
  std::ofstream(scriptPath) << script;

  std::vector<std::string> args = {
      BRIGHTPATH_EXE, "--headless", "--script",           scriptPath,         "--trace",
      tracePath,      "--assets",   BRIGHTPATH_ASSET_DIR, "--screenshot-dir", result.workDir};
  if (!options.storePath.empty()) {
    args.push_back("--store");
    args.push_back(options.storePath);
  }
  args.insert(args.end(), options.args.begin(), options.args.end());
  // These pointers lead into the strings of args, which must not change until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // In sanitizer builds, leak checking at exit can crash in the GL driver's
  // threads (its tracer stops them); runs that draw off screen skip it.
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  if (script.find("screenshot") != std::string::npos) {
    environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  // If the spawn fails, exitStatus keeps its initial -1.
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    if (options.signal != 0 || options.whilePaused) {
      result.exitStatus = signalWhenTraced(pid, tracePath, options);
    } else {
      waitpid(pid, &status, 0);
      result.exitStatus = exitStatusOf(status);
    }
  }
  posix_spawn_file_actions_destroy(&files);

  std::ifstream errors(errorPath);
  std::stringstream errorText;
  errorText << errors.rdbuf();
  result.errorOutput = errorText.str();
  result.events = readTrace(tracePath);
  // With the game's own assets, every file the game asks for must exist.
  const bool ownAssets = std::find(options.args.begin(), options.args.end(),
                                   std::string("--assets")) == options.args.end();
  if (ownAssets) {
    for (const JsonValue* missing : result.ofKind("asset_missing")) {
      // ADD_FAILURE does not return, so each missing file is reported and the caller still gets
      // the result.
      ADD_FAILURE() << "the game asked for a missing asset: " << (*missing)["file"].asString();
    }
  }
  return result;
}

std::vector<JsonValue> readTrace(const std::string& path) {
  std::vector<JsonValue> events;
  std::ifstream trace(path);
  for (std::string line; std::getline(trace, line);) {
    // A line that does not parse is skipped, so there may be fewer events than lines.
    if (auto value = JsonValue::parse(line)) events.push_back(std::move(*value));
  }
  return events;
}

const JsonValue* findNode(const JsonValue& dump, const std::string& key, const std::string& value) {
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node[key].asString() == value) return &node;
  }
  return nullptr;
}

}  // namespace testing_support
