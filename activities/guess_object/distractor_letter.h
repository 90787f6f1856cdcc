// Which letter lends its object to a wrong box: the entry's own letter
// (entry + 1), or the one after it when that would be the chosen letter
// itself. The last letter always takes its distractors from
// shell::letters::kLastLetterDistractors.
#pragma once

#include "shell/letter_rules.h"

namespace guess_object {

// `letter` 1..kCount; `entry` 0..kCount - 1, a value of the random order.
constexpr int distractorLetter(int letter, int entry) {
  if (letter == shell::letters::kLast) return shell::letters::kLastLetterDistractors;
  if (entry + 1 == letter) return entry + 2;
  return entry + 1;
}

}  // namespace guess_object
