/*
 * Prints the numbers into a fixed 64-byte buffer and returns the result as a string:
 * objectPictureName(3, 2) gives "p2_alpha_obj_3_2.png".
 */
#include "shell/asset_names.h"

#include <cstdio>

namespace shell {
namespace {

std::string formatted(const char* pattern, int first, int second = 0) {
  char name[64];
  // A pattern with one %d leaves `second` unread, which printf allows.
  std::snprintf(name, sizeof name, pattern, first, second);
  return name;
}

}  // namespace

std::string letterNameSound(int letter) { return formatted("p2_alphabate_%d.mp3", letter); }

std::string objectPictureName(int letter, int object) {
  return formatted("p2_alpha_obj_%d_%d.png", letter, object);
}

std::string objectWordSound(int letter, int object) {
  return formatted("vocal_alpha_%d_%d.mp3", letter, object);
}

}  // namespace shell
