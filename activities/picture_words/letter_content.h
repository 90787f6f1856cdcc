// The file name of a letter's round picture, and the number of its objects
// (whose pictures and words are in shell/asset_names.h). Letter numbers
// 1..26 (1 = A).
#pragma once

#include <string>
#include "shell/letter_rules.h"

namespace picture_words {

inline constexpr int kObjectsPerLetter = shell::letters::kObjectsPerLetter;

std::string letterPictureName(int letter);  // "p2_alpha_round_%d.png"

}  // namespace picture_words
