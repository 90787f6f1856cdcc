/*
 * Turns a picture number into asset names; the images tell the two sets apart, the spoken name
 * does not.
 */
#include "activities/find_letter/letter_pictures.h"

#include <cstdio>

#include "shell/asset_names.h"

namespace find_letter {
namespace {

std::string formatted(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

}  // namespace

std::string dragLetterImage(int picture) { return formatted("p3_red_letter_%d.png", picture); }

std::string letterTargetImage(int picture) { return formatted("p3_random_alpha_%d.png", picture); }

std::string letterNameSound(int picture) {
  // Picture 26 stays 26, while 27 becomes 1 and 52 becomes 26.
  return shell::letterNameSound(picture <= kLettersPerSet ? picture : picture - kLettersPerSet);
}

}  // namespace find_letter
