// Which letter lends its object to a wrong box: the entry's own letter
// (entry + 1), or the one after it when that would be the chosen letter
// itself. Letter 26 always takes its distractors from letter 15.
#pragma once

namespace guess_object {

// `letter` 1..26; `entry` 0..25, a value of the random order.
constexpr int distractorLetter(int letter, int entry) {
  if (letter == 26) return 15;
  if (entry + 1 == letter) return entry + 2;
  return entry + 1;
}

}  // namespace guess_object
