// Kills a writer process at random moments in the middle of its writes and
// flushes and checks that the store file always holds one complete
// generation, never older than the last one the writer reported saved.
// BRIGHTPATH_STORE_KILLS sets the number of kills (`make soak` runs 10,000).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/storage/file_store.h"
#include "progress_keys.h"
#include "storage_test_support.h"

extern char** environ;

namespace engine::storage {
namespace {

using testing::LogCapture;
using testing::TempDir;

int runCount() {
  const char* kills = std::getenv("BRIGHTPATH_STORE_KILLS");
  return kills ? std::max(1, std::atoi(kills)) : 200;
}

// The writer, with its standard output readable through `output`.
struct Writer {
  pid_t pid = 0;
  int output = -1;
};

Writer startWriter(const std::string& storePath) {
  int pipeEnds[2];
  EXPECT_EQ(::pipe(pipeEnds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  // BRIGHTPATH_STORE_WRITER: a copy of the writer, for long runs beside a rebuild.
  const char* writerCopy = std::getenv("BRIGHTPATH_STORE_WRITER");
  std::string program = writerCopy ? writerCopy : STORE_CRASH_WRITER;
  std::string pathArgument = storePath;
  char* argv[] = {program.data(), pathArgument.data(), nullptr};
  Writer writer;
  EXPECT_EQ(::posix_spawn(&writer.pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  writer.output = pipeEnds[0];
  return writer;
}

// Blocks until the writer reports its first saved generation; false when it
// died first.
bool waitForFirstSave(const Writer& writer) {
  char byte = 0;
  ssize_t got;
  do {
    got = ::read(writer.output, &byte, 1);
  } while (got < 0 && errno == EINTR);
  return got == 1;
}

// After the writer died: the last generation it reported saved, 0 if none.
int lastReportedSave(const Writer& writer) {
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = ::read(writer.output, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    output.append(buffer, size_t(got));
  }
  // Only whole lines count: a report cut off by the kill says nothing. The
  // number is the line's last word (waitForFirstSave took the first byte).
  const size_t end = output.rfind('\n');
  if (end == std::string::npos) return 0;
  const size_t number = output.rfind(' ', end);
  return number == std::string::npos ? 0 : std::atoi(output.c_str() + number + 1);
}

TEST(FileStoreCrash, KilledWriterLeavesOneCompleteGeneration) {
  TempDir dir;
  const std::string path = dir.file("settings");
  const auto keys = testing::progressKeys();
  std::mt19937 random(20261223);
  int lastGeneration = 0;
  int runsWithASave = 0;
  const int runs = runCount();

  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Writer writer = startWriter(path);
    ASSERT_GT(writer.pid, 0);
    // One run in five is killed within a millisecond of its start, often
    // before the writer has opened the store; the others once the writer has
    // saved a generation, somewhere within its next flushes.
    const bool veryEarly = std::uniform_int_distribution<int>(0, 4)(random) == 0;
    if (!veryEarly) {
      ASSERT_TRUE(waitForFirstSave(writer)) << "the writer died before saving";
      ++runsWithASave;
    }
    const int maxDelayUs = veryEarly ? 1000 : 20000;
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelayUs)(random)));
    ASSERT_EQ(::kill(writer.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer.pid, &status, 0), writer.pid);
    const int reported = lastReportedSave(writer);
    ::close(writer.output);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;

    LogCapture log;
    FileStore store(path);
    ASSERT_TRUE(log.lines().empty()) << log.lines().front();
    const int generation = store.getIntegerForKey(keys.front());
    for (const std::string& key : keys) {
      ASSERT_EQ(store.getIntegerForKey(key), generation) << "mixed generations at " << key;
    }
    ASSERT_GE(generation, lastGeneration) << "a saved generation was lost";
    ASSERT_GE(generation, reported) << "a flush that reported success was lost";
    lastGeneration = generation;
    for (const std::string& name : dir.entries()) {
      ASSERT_EQ(name, "settings") << "left behind after opening the store";
    }
  }
  // Every run that reported a save moved the file on by at least one generation.
  EXPECT_GE(lastGeneration, runsWithASave);
  std::printf("%d kills, %d after a save; the file reached generation %d\n", runs, runsWithASave,
              lastGeneration);
}

}  // namespace
}  // namespace engine::storage
