// Kills a writer process at random moments in the middle of its flushes and
// checks that the store file always holds one complete generation.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/storage/file_store.h"
#include "progress_keys.h"
#include "storage_test_support.h"

extern char** environ;

namespace engine::storage {
namespace {

using testing::LogCapture;
using testing::TempDir;

constexpr int kRuns = 200;

pid_t startWriter(const std::string& storePath) {
  std::string program = STORE_CRASH_WRITER;
  std::string pathArgument = storePath;
  char* argv[] = {program.data(), pathArgument.data(), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  return pid;
}

// Delays up to 60 ms, with one run in five killed within its first
// millisecond (often before the writer has even opened the store).
std::chrono::microseconds killDelay(std::mt19937& random) {
  const bool veryEarly = std::uniform_int_distribution<int>(0, 4)(random) == 0;
  return std::chrono::microseconds(
      std::uniform_int_distribution<int>(0, veryEarly ? 1000 : 60000)(random));
}

TEST(FileStoreCrash, KilledWriterLeavesOneCompleteGeneration) {
  TempDir dir;
  const std::string path = dir.file("settings");
  const auto keys = testing::progressKeys();
  std::mt19937 random(20261223);
  int lastGeneration = 0;

  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const pid_t writer = startWriter(path);
    ASSERT_GT(writer, 0);
    std::this_thread::sleep_for(killDelay(random));
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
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
    lastGeneration = generation;
    for (const std::string& name : dir.entries()) {
      ASSERT_EQ(name, "settings") << "left behind after opening the store";
    }
  }
  EXPECT_GT(lastGeneration, kRuns) << "the writer hardly ever got a flush done";
}

}  // namespace
}  // namespace engine::storage
