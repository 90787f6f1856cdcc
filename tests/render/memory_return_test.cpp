// The window hands freed heap pages back to the system once a screen has
// been left: when it does so, and that the pages really go.
#include "platform/desktop/memory_return.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::desktop {
namespace {

// Frame numbers (from 0) at which memory is given back, for the scene each
// frame ends on (0: a transition runs; other numbers name scenes).
std::vector<int> givenBackAt(const std::vector<int>& scenes) {
  std::vector<int> frames;
  int frame = 0;
  ReturnAfterSceneChange watch([&] { frames.push_back(frame); });
  static const int kIdentities[8] = {};
  for (; frame < int(scenes.size()); ++frame) {
    const int scene = scenes[size_t(frame)];
    watch.frameEnded(scene ? &kIdentities[scene] : nullptr);
  }
  return frames;
}

TEST(ReturnAfterSceneChange, GivesBackOnceAFewFramesAfterEachSceneChange) {
  constexpr int k = ReturnAfterSceneChange::kFramesAfterChange;
  static_assert(k == 3, "the cases below count three frames");
  struct Case {
    const char* what;
    std::vector<int> scenes;
    std::vector<int> expected;
  } cases[] = {
      {"the first scene has left nothing", {1, 1, 1, 1, 1, 1}, {}},
      {"a change without a transition", {1, 1, 2, 2, 2, 2, 2, 2}, {5}},
      {"a transition: counted from its end", {1, 0, 0, 0, 0, 2, 2, 2, 2, 2}, {8}},
      {"a transition back to the same scene leaves nothing", {1, 0, 0, 1, 1, 1, 1}, {}},
      {"a change before the count ends starts it again", {1, 2, 2, 3, 3, 3, 3, 3}, {6}},
      {"one after each of two changes", {1, 2, 2, 2, 2, 1, 1, 1, 1}, {4, 8}},
      {"a transition at the start", {0, 0, 1, 1, 1, 1, 1}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(givenBackAt(c.scenes), c.expected) << c.what;
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
long residentKb() {
  long pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

TEST(ReturnFreePages, HandsBackFreePagesBetweenBlocksInUse) {
  // 32 MB of small blocks, touched; every sixteenth stays in use, so the
  // heap cannot shrink from its top and free() alone keeps the rest.
  constexpr size_t kBlock = 8 * 1024, kBlocks = 4096;
  std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
  for (auto& block : blocks) {
    block.reset(new char[kBlock]);
    std::memset(block.get(), 1, kBlock);
  }
  for (size_t i = 0; i < kBlocks; ++i) {
    if (i % 16 != 0) blocks[i].reset();
  }
  const long before = residentKb();
  returnFreePages();
  const long after = residentKb();
  ASSERT_GT(before, 0);
  constexpr long kFreedKb = long(kBlocks / 16 * 15 * kBlock / 1024);
  EXPECT_GE(before - after, kFreedKb / 2) << "resident " << before << " kB before, " << after
                                          << " kB after, of " << kFreedKb << " kB freed";
  // What is still in use is untouched.
  for (size_t i = 0; i < kBlocks; i += 16) ASSERT_EQ(blocks[i][kBlock - 1], 1);
}
#endif

}  // namespace
}  // namespace platform::desktop
