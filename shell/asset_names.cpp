/*
 * Each name is looked up in the played pack at the moment of the call, so it follows a change of
 * language.
 */
#include "shell/asset_names.h"

#include "shell/content_pack.h"

namespace shell {

std::string letterNameSound(int letter) { return content::current().letter(letter).nameClip; }

std::string objectPictureName(int letter, int object) {
  return content::current().object(letter, object).picture;
}

std::string objectWordSound(int letter, int object) {
  return content::current().object(letter, object).clip;
}

}  // namespace shell
