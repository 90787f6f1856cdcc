// The find-the-letter pictures and sounds by picture number. Pictures 1 to
// 26 and 27 to 52 are two sets of the letters A to Z in the same order;
// a picture and its twin in the other set share the letter's spoken name.
#pragma once

#include <string>
#include "shell/letter_rules.h"

namespace find_letter {

inline constexpr int kPictureCount = 52;
inline constexpr int kLettersPerSet = shell::letters::kCount;

// "p3_red_letter_%d.png": the letter a child drags.
std::string dragLetterImage(int picture);
// "p3_random_alpha_%d.png": the target it belongs on.
std::string letterTargetImage(int picture);
// The letter's spoken name (shell::letterNameSound).
std::string letterNameSound(int picture);

}  // namespace find_letter
