// The file names of a letter's content: its round picture and spoken name,
// and its three objects, each with a picture and a spoken word. Letter
// numbers 1..26 (1 = A), object numbers 1..3.
#pragma once

#include <string>

namespace picture_words {

inline constexpr int kObjectsPerLetter = 3;

std::string letterPictureName(int letter);              // "p2_alpha_round_%d.png"
std::string letterNameSound(int letter);                // "p2_alphabate_%d.mp3"
std::string objectPictureName(int letter, int object);  // "p2_alpha_obj_%d_%d.png"
std::string objectWordSound(int letter, int object);    // "vocal_alpha_%d_%d.mp3"

}  // namespace picture_words
