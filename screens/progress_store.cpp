#include "screens/progress_store.h"

#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/settings_store.h"
#include "screens/progress_history.h"
#include "shell/globals.h"

namespace progress {

std::string progressKey(int letter, int level) {
  char key[32];
  std::snprintf(key, sizeof key, "levels%d%d", letter, level);
  return key;
}

void recordCompletion(int activity) {
  engine::storage::SettingsStore& store = engine::runtime::settings();
  const int letter = which_alphabate_select, level = which_level;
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
  store.flush();
}

}  // namespace progress
