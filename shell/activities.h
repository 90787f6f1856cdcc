// A letter's activities in the order a child plays them, in one table: the
// level (the activity's number in its progress record "levels%d%d" and on
// the level map), its screen, its card on the level map, its mark on the
// corner's board and the mark's name there (a content pack text). The level
// map, the letter picker, each activity's next control and the corner read
// it; the asset build reads the same table (assets/activities.tsv).
#pragma once

#include <initializer_list>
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

// The rows are generated at configure time from assets/activities.tsv, the
// table the asset build draws the cards and marks from.
inline constexpr Activity kInOrder[] = {
#include "shell/activity_rows.inc"
};
inline constexpr int kCount = int(sizeof kInOrder / sizeof kInOrder[0]);

namespace detail {
constexpr bool isActivityScreen(std::string_view name) {
  for (std::string_view screen : {screen_name::kTracing, screen_name::kPictureWords,
                                  screen_name::kFindLetter, screen_name::kGuessObject}) {
    if (name == screen) return true;
  }
  return false;
}
constexpr bool everyScreenIsAnActivity() {
  for (const Activity& activity : kInOrder) {
    if (!isActivityScreen(activity.screen)) return false;
  }
  return true;
}
}  // namespace detail
static_assert(detail::everyScreenIsAnActivity(),
              "assets/activities.tsv names a screen that is not an activity's");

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
