// The guess-the-object activity's pure rules: which letter lends a wrong
// box its object, and the random orders drawn from the engine clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "activities/guess_object/distractor_letter.h"
#include "activities/guess_object/random_order.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "platform/headless/virtual_clock.h"

namespace {

using guess_object::distractorLetter;

struct DistractorCase {
  int letter;
  int entry;
  int expected;
};

TEST(GuessObjectRules, DistractorLetter) {
  const DistractorCase cases[] = {
      {26, 0, 15}, {26, 14, 15}, {26, 25, 15},  // letter 26 always takes letter 15
      {5, 4, 6},   {5, 9, 10},   {5, 5, 6},     // entry + 1 would be the letter itself
      {1, 0, 2},   {1, 25, 26},  {25, 24, 26}, {25, 25, 26}, {15, 13, 14}, {15, 14, 16},
  };
  for (const DistractorCase& c : cases) {
    EXPECT_EQ(distractorLetter(c.letter, c.entry), c.expected)
        << "letter " << c.letter << ", entry " << c.entry;
  }
}

// Whatever the entry, a wrong box never shows the chosen letter and always
// names a letter that has pictures.
TEST(GuessObjectRules, ADistractorIsNeverTheLetterItself) {
  for (int letter = 1; letter <= 26; ++letter) {
    for (int entry = 0; entry <= 25; ++entry) {
      const int d = distractorLetter(letter, entry);
      EXPECT_NE(d, letter) << letter << " " << entry;
      EXPECT_GE(d, 1);
      EXPECT_LE(d, 26);
    }
  }
}

class RandomOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = &engine::Director::instance().clock();
    engine::Director::instance().setClock(&clock_);
    engine::setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override {
    engine::setLogSink({});
    engine::Director::instance().setClock(previous_);
  }
  void startAt(std::time_t seconds) { clock_ = platform::headless::VirtualClock(seconds, 1); }

  platform::headless::VirtualClock clock_{0, 1};
  engine::Clock* previous_ = nullptr;
  std::vector<std::string> lines_;
};

// Many wall-clock seconds, each a full permutation with one log line per
// entry in the order drawn.
TEST_F(RandomOrder, EverySecondGivesAPermutationWithItsLogLines) {
  for (std::time_t t = 1767225600; t < 1767225600 + 300; ++t) {
    startAt(t);
    lines_.clear();
    int values[26];
    guess_object::fillRandomPermutation(values, 26);
    std::vector<int> sorted(values, values + 26);
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(26);
    std::iota(expected.begin(), expected.end(), 0);
    ASSERT_EQ(sorted, expected) << "start " << t;
    ASSERT_EQ(lines_.size(), 26u);
    EXPECT_EQ(lines_[3], "value[3]=" + std::to_string(values[3]));
  }
}

// Both orders reseed from the clock, so orders drawn in the same second
// repeat, and a later second gives another.
TEST_F(RandomOrder, OrdersRepeatWithinASecond) {
  startAt(1767225600);
  int first[26], second[26];
  guess_object::fillRandomPermutation(first, 26);
  guess_object::fillRandomPermutation(second, 26);
  EXPECT_TRUE(std::equal(first, first + 26, second));

  std::vector<std::vector<int>> shuffles;
  for (int round = 0; round < 2; ++round) {
    std::vector<int> order = {1, 2, 3};
    guess_object::shuffleValues(order.data(), 3);
    shuffles.push_back(order);
  }
  EXPECT_EQ(shuffles[0], shuffles[1]);

  // Over a few seconds every arrangement of three boxes turns up.
  std::vector<std::vector<int>> seen;
  for (std::time_t t = 1767225600; t < 1767225620; ++t) {
    startAt(t);
    std::vector<int> order = {1, 2, 3};
    guess_object::shuffleValues(order.data(), 3);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    if (std::find(seen.begin(), seen.end(), order) == seen.end()) seen.push_back(order);
  }
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
