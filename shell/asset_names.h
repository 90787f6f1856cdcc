// The file names of a letter's content that several activities share: the
// played content pack's (shell/content_pack.h). Letter numbers 1..26
// (1 = the first letter), object numbers 1..3.
#pragma once

#include <string>

namespace shell {

std::string letterNameSound(int letter);                // "p2_alphabate_%d.mp3" in en-US
std::string objectPictureName(int letter, int object);  // "p2_alpha_obj_%d_%d.png" in en-US
std::string objectWordSound(int letter, int object);    // "vocal_alpha_%d_%d.mp3" in en-US

}  // namespace shell
