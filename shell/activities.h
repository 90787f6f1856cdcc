// A letter's activities in the order a child plays them, in one table: the
// level (the activity's number in its progress record "levels%d%d" and on
// the level map), its screen, its card on the level map, its mark on the
// corner's board and the mark's name there (a content pack text). The level
// map, the letter picker, each activity's next control and the corner read
// it.
#pragma once

#include <string_view>

#include "shell/screen_names.h"

namespace shell::activities {

struct Activity {
  int level;
  const char* screen;
  const char* card;      // the level map's picture
  const char* doneMark;  // the corner's mark of a done activity
  const char* markName;  // the text key of the mark's name
};

inline constexpr Activity kInOrder[] = {
    {1, screen_name::kTracing, "ls_level_1.png", "pc_mark_done_1.png", "board.trace"},
    {2, screen_name::kPictureWords, "ls_level_2.png", "pc_mark_done_2.png", "board.words"},
    {3, screen_name::kFindLetter, "ls_level_3.png", "pc_mark_done_3.png", "board.find"},
    {4, screen_name::kGuessObject, "ls_level_4.png", "pc_mark_done_4.png", "board.guess"},
};
inline constexpr int kCount = int(sizeof kInOrder / sizeof kInOrder[0]);

// Level 1..kCount; anything else: null.
constexpr const Activity* ofLevel(int level) {
  return level >= 1 && level <= kCount ? &kInOrder[level - 1] : nullptr;
}

// Where an activity's next control leads: the next activity of the same
// letter, or the level map after the last.
constexpr const char* screenAfter(int level) {
  return level >= 1 && level < kCount ? kInOrder[level].screen : screen_name::kLevelScreen;
}

}  // namespace shell::activities
