// The guess-the-object activity's pure rule: which letter lends a wrong box
// its object.
#include <gtest/gtest.h>

#include "activities/guess_object/distractor_letter.h"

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

}  // namespace
