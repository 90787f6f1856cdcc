/*
 * Formats the letter number into a picture file name through a 64-byte buffer.
 */
#include "activities/picture_words/letter_content.h"

#include <cstdio>

namespace picture_words {
std::string letterPictureName(int letter) {
  char name[64];
  std::snprintf(name, sizeof name, "p2_alpha_round_%d.png", letter);
  return name;
}

}  // namespace picture_words
