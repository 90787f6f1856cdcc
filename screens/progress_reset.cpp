#include "screens/progress_reset.h"

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/storage/settings_store.h"
#include "screens/progress_history.h"
#include "screens/progress_store.h"

namespace progress {
namespace {

constexpr const char* kUndoDayKey = "undo-day";

engine::storage::SettingsStore& store() { return engine::runtime::settings(); }

// Every key a reset removes: the progress records, then the letters'
// history.
std::vector<std::string> resetKeys() {
  std::vector<std::string> keys;
  for (int letter = 1; letter <= kLetters; ++letter) {
    for (int level = 1; level <= kLevels; ++level) keys.push_back(progressKey(letter, level));
  }
  for (std::string& key : history::letterHistoryKeys()) keys.push_back(std::move(key));
  return keys;
}

std::string keptKey(const std::string& key) { return "undo-" + key; }

// A value played since the reset meets the kept one as two copies' values
// meet: a done activity stays done, a count keeps the higher, a first day
// the earlier.
int combined(const std::string& key, int now, int kept) {
  return mergeRules().keep(key, now, kept) == engine::storage::Keep::kMine ? now : kept;
}

// Whether the store holds anything under `key` (absent reads as the default).
bool holds(const std::string& key) {
  return store().getIntegerForKey(key, 0) != 0 || store().getIntegerForKey(key, 1) != 1;
}

void forgetKept(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (holds(keptKey(key))) store().removeKey(keptKey(key));
  }
  store().removeKey(kUndoDayKey);
}

}  // namespace

void resetKeepingUndo(int day) {
  const std::vector<std::string> keys = resetKeys();
  forgetKept(keys);
  for (const std::string& key : keys) {
    if (holds(key)) store().setIntegerForKey(keptKey(key), store().getIntegerForKey(key, 0));
  }
  store().setIntegerForKey(kUndoDayKey, day);
  // The records go with a new progress generation, which other copies
  // follow; the letters' history is removed with them.
  for (const std::string& key : history::letterHistoryKeys()) store().removeKey(key);
  clearProgress();
}

bool canUndo(int day) { return holds(kUndoDayKey) && store().getIntegerForKey(kUndoDayKey) == day; }

bool undoReset(int day) {
  if (!canUndo(day)) return false;
  const std::vector<std::string> keys = resetKeys();
  for (const std::string& key : keys) {
    if (!holds(keptKey(key))) continue;
    const int kept = store().getIntegerForKey(keptKey(key));
    store().setIntegerForKey(
        key, holds(key) ? combined(key, store().getIntegerForKey(key), kept) : kept);
  }
  forgetKept(keys);
  store().flush();
  return true;
}

void dropStaleUndo(int day) {
  if (!holds(kUndoDayKey) || store().getIntegerForKey(kUndoDayKey) == day) return;
  forgetKept(resetKeys());
  store().flush();
}

}  // namespace progress
