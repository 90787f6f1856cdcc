#include "shell/asset_names.h"

#include <cstdio>

namespace shell {
namespace {

constexpr char kLetterNameSound[] = "p2_alphabate_%d.mp3";
constexpr char kObjectWordSound[] = "vocal_alpha_%d_%d.mp3";

std::string formatted(const char* pattern, int first, int second = 0) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, first, second);
  return name;
}

}  // namespace

std::string letterNameSound(int letter) { return formatted(kLetterNameSound, letter); }

std::string objectPictureName(int letter, int object) {
  return formatted("p2_alpha_obj_%d_%d.png", letter, object);
}

std::string objectWordSound(int letter, int object) {
  return formatted(kObjectWordSound, letter, object);
}

// A name is one of these when it reads back to the same name: the numbers
// in range and nothing before or after them.
bool isVoiceSound(const std::string& file) {
  int letter = 0, object = 0;
  if (std::sscanf(file.c_str(), kLetterNameSound, &letter) == 1 && letter >= 1 && letter <= 26 &&
      letterNameSound(letter) == file) {
    return true;
  }
  return std::sscanf(file.c_str(), kObjectWordSound, &letter, &object) == 2 && letter >= 1 &&
         letter <= 26 && object >= 1 && object <= 3 && objectWordSound(letter, object) == file;
}

}  // namespace shell
