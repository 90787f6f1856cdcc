// The shared random orders: permutations drawn with redraws, the
// Fisher-Yates shuffle, and their reseeding from the clock's whole seconds.
#include "shell/random_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "platform/headless/virtual_clock.h"
#include "tests/support/test_runtime.h"

namespace {

using shell::PermutationLog;

// Puts a settable clock behind the runtime, so a test picks the second that seeds an order, and
// gathers each log line for the tests that check the output.
class RandomOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.install([this](engine::runtime::Services& s) { s.clock = &clock; });
    engine::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    engine::setLogSink({});
    engine::runtime::shutdown();
  }

  std::vector<int> permutation(int count, PermutationLog log = PermutationLog::kSilent) {
    // No entry of a permutation is -1, so a slot left unwritten shows up in the comparison.
    std::vector<int> values(size_t(count), -1);
    shell::Generate_Random_Number(values.data(), count, log);
    return values;
  }

  testing_support::TestRuntime runtime;
  platform::headless::VirtualClock clock{1767225600, 1};
  std::vector<std::string> lines;
};

TEST_F(RandomOrder, EveryCountGivesAPermutationWithOneLogLineAnEntry) {
  for (int count : {1, 2, 3, 26, 40, 52}) {
    lines.clear();
    const std::vector<int> values = permutation(count, PermutationLog::kEachEntry);
    // Sorting must give exactly 0 to count - 1, which rules out a repeated, missing or
    // out-of-range entry at once; for a count of 3 that is 0, 1, 2.
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(static_cast<size_t>(count));
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected) << count;
    // Fatal on a mismatch, because the loop below indexes one line for each entry.
    ASSERT_EQ(lines.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(lines[size_t(i)],
                "value[" + std::to_string(i) + "]=" + std::to_string(values[size_t(i)]));
    }
  }
}

TEST_F(RandomOrder, ASilentPermutationWritesNothing) {
  permutation(40);
  EXPECT_TRUE(lines.empty());
}

TEST_F(RandomOrder, TheSameSecondGivesTheSameOrderAndTheNextSecondAnother) {
  clock.setElapsed(3.1);
  const std::vector<int> first = permutation(52);
  // The clock starts on a whole second, so 3.1 and 3.9 both fall in second 3 and must seed alike;
  // 4.0 is the first moment of the next.
  clock.setElapsed(3.9);
  EXPECT_EQ(permutation(52), first);
  clock.setElapsed(4.0);
  EXPECT_NE(permutation(52), first);
}

TEST_F(RandomOrder, ShuffleKeepsTheEntriesAndRepeatsWithinASecond) {
  std::vector<int> a(10), b(10);
  // Starting at 100 keeps the entries distinct from their indexes, so a shuffle that wrote
  // positions instead of moving values would fail the last check.
  std::iota(a.begin(), a.end(), 100);
  std::iota(b.begin(), b.end(), 100);
  const std::vector<int> original = a;
  shell::Shuffle(a.data(), 10);
  // The clock has not moved since the first shuffle, so this one reseeds with the same second.
  shell::Shuffle(b.data(), 10);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, original);
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, original);
}

// Across many seconds each of the three places is taken by each entry.
TEST_F(RandomOrder, ThreeShuffledEntriesReachEveryPlace) {
  // Indexed by place, then by entry less one: order {3, 1, 2} marks [0][2], [1][0] and [2][1].
  bool seen[3][3] = {};
  for (int second = 0; second < 60; ++second) {
    clock.setElapsed(second);
    int order[3] = {1, 2, 3};
    shell::Shuffle(order, 3);
    for (int place = 0; place < 3; ++place) seen[place][order[place] - 1] = true;
  }
  for (int place = 0; place < 3; ++place) {
    for (int entry = 0; entry < 3; ++entry) EXPECT_TRUE(seen[place][entry]) << place << entry;
  }
}

TEST_F(RandomOrder, EmptyAndSingleInputsAreLeftAlone) {
  int one = 7;
  shell::Shuffle(&one, 1);
  EXPECT_EQ(one, 7);
  // A null array with a count of 3 and a real array with a count of 0 must both return before
  // writing or logging, even when a line for each entry is asked for.
  shell::Shuffle(nullptr, 3);
  shell::Generate_Random_Number(nullptr, 3, PermutationLog::kEachEntry);
  int untouched = 9;
  shell::Generate_Random_Number(&untouched, 0, PermutationLog::kEachEntry);
  EXPECT_EQ(untouched, 9);
  EXPECT_TRUE(lines.empty());
}

// Needs no fixture, as a swap reads neither the clock nor the log.
TEST(RandomOrderSwap, ExchangesTwoInts) {
  int a = 1, b = 2;
  shell::swap(&a, &b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

}  // namespace
