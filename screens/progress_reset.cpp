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

// The kept copies and the reset's day live in the history store, so that
// the settings store changes at a reset and its undo only in its records.
engine::storage::SettingsStore& kept() { return engine::runtime::history(); }
// Where `key` lives: a progress record in the settings, the rest in history.
engine::storage::SettingsStore& storeOf(const std::string& key) {
  return isProgressKey(key) ? engine::runtime::settings() : engine::runtime::history();
}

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
int combined(const std::string& key, int now, int keptValue) {
  const engine::storage::MergeRules rules =
      isProgressKey(key) ? mergeRules() : history::mergeRules();
  return rules.keep(key, now, keptValue) == engine::storage::Keep::kMine ? now : keptValue;
}

// Whether `store` holds anything under `key` (absent reads as the default).
bool holds(engine::storage::SettingsStore& store, const std::string& key) {
  return store.getIntegerForKey(key, 0) != 0 || store.getIntegerForKey(key, 1) != 1;
}

void forgetKept(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (holds(kept(), keptKey(key))) kept().removeKey(keptKey(key));
  }
  kept().removeKey(kUndoDayKey);
}

}  // namespace

void resetKeepingUndo(int day) {
  const std::vector<std::string> keys = resetKeys();
  forgetKept(keys);
  for (const std::string& key : keys) {
    engine::storage::SettingsStore& store = storeOf(key);
    if (holds(store, key)) kept().setIntegerForKey(keptKey(key), store.getIntegerForKey(key, 0));
  }
  kept().setIntegerForKey(kUndoDayKey, day);
  // The letters' history goes with a generation of its own, which other
  // copies follow; the kept copies are saved before the records go.
  for (const std::string& key : history::letterHistoryKeys()) {
    if (holds(kept(), key)) kept().removeKey(key);
  }
  history::startNewGeneration();
  kept().flush();
  clearProgress();
}

bool canUndo(int day) {
  return holds(kept(), kUndoDayKey) && kept().getIntegerForKey(kUndoDayKey) == day;
}

bool undoReset(int day) {
  if (!canUndo(day)) return false;
  const std::vector<std::string> keys = resetKeys();
  bool recordsBack = false;
  for (const std::string& key : keys) {
    if (!holds(kept(), keptKey(key))) continue;
    engine::storage::SettingsStore& store = storeOf(key);
    const int keptValue = kept().getIntegerForKey(keptKey(key));
    store.setIntegerForKey(
        key, holds(store, key) ? combined(key, store.getIntegerForKey(key), keptValue) : keptValue);
    recordsBack = recordsBack || isProgressKey(key);
  }
  // The records are saved before their kept copies are forgotten.
  if (recordsBack) engine::runtime::settings().flush();
  forgetKept(keys);
  kept().flush();
  return true;
}

void dropStaleUndo(int day) {
  if (!holds(kept(), kUndoDayKey) || kept().getIntegerForKey(kUndoDayKey) == day) return;
  forgetKept(resetKeys());
  kept().flush();
}

}  // namespace progress
