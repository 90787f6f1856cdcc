/*
 * Keeps the records in memory and notes which keys were set or removed since the last markSaved().
 * merge() reads those notes to decide whether this copy's value or the saved one stands, so
 * markSaved() belongs after a successful save: called earlier, it would let older saved values win
 * and removed keys return.
 */
#include "engine/storage/settings_table.h"

#include <algorithm>

#include "engine/storage/settings_key.h"

namespace engine::storage {

int SettingsTable::get(std::string_view key, int defaultValue) const {
  if (!acceptSettingsKey(key, "read")) return defaultValue;
  const auto found = records_.find(key);
  return found == records_.end() ? defaultValue : found->second;
}

bool SettingsTable::set(std::string_view key, int value) {
  if (!acceptSettingsKey(key, "write")) return false;
  const auto [where, inserted] = records_.try_emplace(std::string(key), value);
  // Marked even when the value stays the same, so that a later merge still prefers this copy's
  // value where the rules leave the choice open.
  changed_.emplace(key);
  removed_.erase(std::string(key));
  if (inserted) return true;
  if (where->second == value) return false;
  where->second = value;
  return true;
}

bool SettingsTable::remove(std::string_view key) {
  if (!acceptSettingsKey(key, "remove")) return false;
  changed_.erase(std::string(key));
  // Noted even when this copy holds no such key, because the saved records may, and merge() must
  // skip it there.
  removed_.emplace(key);
  if (const auto found = records_.find(key); found != records_.end()) records_.erase(found);
  return true;
}

int SettingsTable::resolve(std::string_view key, int mine, int saved) const {
  if (mine == saved) return mine;
  if (isGenerationKey(key)) return std::max(mine, saved);
  switch (rules_.keep ? rules_.keep(key, mine, saved) : Keep::kEither) {
    case Keep::kMine:
      return mine;
    case Keep::kSaved:
      return saved;
    case Keep::kEither:
      break;
  }
  return changed_.contains(key) ? mine : saved;
}

int SettingsTable::resolveDuplicate(std::string_view key, int earlier, int later) const {
  if (isGenerationKey(key)) return std::max(earlier, later);
  // The later line is passed as `mine` and the earlier as `saved`, so kSaved picks the earlier
  // one.
  if (rules_.keep && rules_.keep(key, later, earlier) == Keep::kSaved) return earlier;
  return later;
}

int SettingsTable::generationOf(const SettingsRecords& records, const std::string& key) {
  const auto found = records.find(key);
  return found == records.end() ? 0 : found->second;
}

bool SettingsTable::dropOlderGeneration() {
  return std::erase_if(records_, [this](const auto& record) {
           return inGeneration(record.first) && !changed_.contains(record.first);
         }) > 0;
}

bool SettingsTable::merge(const SettingsRecords& saved) {
  bool changed = false;
  bool savedIsOlder = false;
  if (!rules_.generationKey.empty()) {
    const int mine = generationOf(records_, rules_.generationKey);
    const int theirs = generationOf(saved, rules_.generationKey);
    // Must run before the loop, or it would also drop the newer records just taken in. With
    // counters 2 here and 3 saved, unset group keys go first, then the saved ones come in.
    if (theirs > mine) changed = dropOlderGeneration();
    savedIsOlder = theirs < mine;
  }
  for (const auto& [key, savedValue] : saved) {
    if (removed_.contains(key)) continue;
    if (savedIsOlder && inGeneration(key)) continue;
    const auto [where, inserted] = records_.try_emplace(key, savedValue);
    if (inserted) {
      changed = true;
      continue;
    }
    const int merged = resolve(key, where->second, savedValue);
    if (merged != where->second) {
      where->second = merged;
      changed = true;
    }
  }
  return changed;
}

}  // namespace engine::storage
