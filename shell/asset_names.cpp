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

// The played pack's spoken clips: every letter's name and its words.
bool isVoiceSound(const std::string& file) {
  const content::Pack& pack = content::current();
  for (int letter = 1; letter <= letters::kCount; ++letter) {
    const content::LetterContent& content = pack.letter(letter);
    if (content.nameClip == file) return true;
    for (const content::ObjectContent& object : content.objects) {
      if (object.clip == file) return true;
    }
  }
  return false;
}

}  // namespace shell
