// Progress written by the game survives a restart with the same store file.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/file_store.h"
#include "tests/support/headless_run.h"

namespace {

using testing_support::runGame;
using testing_support::RunOptions;

// Two separate runs share one store path and trace different letters; the file is then opened
// directly to see what both left in it.
TEST(StoreRestart, ARecordWrittenInOneRunIsThereInTheNext) {
  const std::string dir = testing_support::makeTempDir();
  RunOptions options;
  options.storePath = dir + "/settings";

  options.args = {"--screen", "phase_1_tracing", "--letter", "3", "--level", "1"};
  auto first = runGame("wait 1.2\ndrag 321 413 730 409 1\nwait 0.5\n", options);
  ASSERT_EQ(first.exitStatus, 0) << first.errorOutput;

  options.args = {"--screen", "phase_1_tracing", "--letter", "4", "--level", "1"};
  auto second = runGame("wait 1.2\ndrag 321 413 730 409 1\nwait 0.5\n", options);
  ASSERT_EQ(second.exitStatus, 0) << second.errorOutput;

  engine::storage::FileStore store(options.storePath);
  // Written by the first run, so it also shows that the second run kept the earlier record when
  // adding its own.
  EXPECT_EQ(store.getIntegerForKey("levels31"), 1);
  EXPECT_EQ(store.getIntegerForKey("levels41"), 1);
  // Letter 1 was never traced: reading 0 here shows that the ones above are stored values and not
  // a default.
  EXPECT_EQ(store.getIntegerForKey("levels11"), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
