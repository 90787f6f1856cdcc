/*
 * Reads, writes and merges the progress records in the settings store. A record counts as done
 * when its value equals the level in its own key, and reading and merging both apply that test.
 * recordCompletion takes letter and level from globals, which must therefore be set before it is
 * called. Open letters are worked out from the records at each call, so nothing is cached here.
 */
#include "screens/progress_store.h"

#include <climits>
#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/settings_store.h"
#include "screens/progress_history.h"
#include "shell/globals.h"

namespace progress {

// Levels have one digit, so the joined numbers stay unambiguous: "levels112" is letter 11, level
// 2.
std::string progressKey(int letter, int level) {
  char key[32];
  std::snprintf(key, sizeof key, "levels%d%d", letter, level);
  return key;
}

void recordCompletion(int activity) {
  engine::storage::SettingsStore& store = engine::runtime::settings();
  // Both globals are copied before which_level is raised, so the history below is filed under the
  // level just finished.
  const int letter = which_alphabate_select, level = which_level;
  // The key comes from which_level and the value from the caller, so they must agree: 2 under a
  // key ending in 3 reads as not done.
  store.setIntegerForKey(progressKey(letter, level), activity);
  store.flush();
  if (activity < kLevels) ++which_level;
  // The record is saved first, as it always was; its history follows.
  history::recordFinished(letter, level, history::today());
}

bool isProgressKey(std::string_view key) {
  for (int letter = 1; letter <= kLetters; ++letter) {
    for (int level = 1; level <= kLevels; ++level) {
      if (key == progressKey(letter, level)) return true;
    }
  }
  return false;
}

namespace {

// Whether `value` is a well-formed record for the progress key `key`; the
// level is the key's last digit (levels run 1 to 4).
bool isWellFormed(std::string_view key, int value) {
  return isProgressKey(key) && value == key.back() - '0';
}

engine::storage::Keep keepWellFormed(std::string_view key, int mine, int saved) {
  using engine::storage::Keep;
  // Two well-formed values for one key are equal, so testing mine first favours neither copy.
  if (isWellFormed(key, mine)) return Keep::kMine;
  if (isWellFormed(key, saved)) return Keep::kSaved;
  return Keep::kEither;
}

}  // namespace

engine::storage::MergeRules mergeRules() {
  return {.keep = keepWellFormed,
          .generationKey = std::string(kGenerationKey),
          .inGeneration = isProgressKey};
}

std::array<bool, kLetters + 1> readOpenLetters() {
  const Progress progress = readProgress();
  for (int letter = 1; letter <= kLetters; ++letter) {
    for (int level = 1; level <= kLevels; ++level) {
      if (progress.done[letter][level]) engine::log("remain level");
    }
  }
  return openLetters(progress);
}

Progress readProgress() {
  Progress progress;
  engine::storage::SettingsStore& store = engine::runtime::settings();
  for (int letter = 1; letter <= kLetters; ++letter) {
    for (int level = 1; level <= kLevels; ++level) {
      progress.done[letter][level] = store.getIntegerForKey(progressKey(letter, level), 0) == level;
    }
  }
  return progress;
}

std::array<bool, kLetters + 1> openLetters(const Progress& progress) {
  std::array<bool, kLetters + 1> open{};
  open[1] = true;
  // Stops one letter short because it writes open[letter + 1]. A done record opens the next letter
  // even when its own letter is closed.
  for (int letter = 1; letter < kLetters; ++letter) {
    for (int level = 1; level <= kLevels; ++level) {
      if (progress.done[letter][level]) open[letter + 1] = true;
    }
  }
  return open;
}

void clearProgress() {
  engine::storage::SettingsStore& store = engine::runtime::settings();
  for (int letter = 1; letter <= kLetters; ++letter) {
    for (int level = 1; level <= kLevels; ++level) store.removeKey(progressKey(letter, level));
  }
  // A generation stuck at the top (a file written by something else) stays
  // there: this copy's reset still holds, other copies then miss it.
  const int generation = store.getIntegerForKey(kGenerationKey, 0);
  store.setIntegerForKey(kGenerationKey, generation < INT_MAX ? generation + 1 : generation);
  store.flush();
}

}  // namespace progress
