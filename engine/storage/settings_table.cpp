#include "engine/storage/settings_table.h"

#include <algorithm>
#include <optional>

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
  removed_.emplace(key);
  if (const auto found = records_.find(key); found != records_.end()) records_.erase(found);
  return true;
}

namespace {

// The value a rule keeps of two, or nothing for the last writer's rule
// (which depends on who wrote).
std::optional<int> combined(KeyMerge rule, int a, int b) {
  switch (rule) {
    case KeyMerge::kHighest:
      return std::max(a, b);
    case KeyMerge::kLowest:
      return std::min(a, b);
    case KeyMerge::kLastWriter:
      break;
  }
  return std::nullopt;
}

}  // namespace

int SettingsTable::resolve(std::string_view key, int mine, int saved) const {
  return combined(ruleFor(key), mine, saved).value_or(changed_.contains(key) ? mine : saved);
}

int SettingsTable::resolveDuplicate(std::string_view key, int earlier, int later) const {
  return combined(ruleFor(key), earlier, later).value_or(later);
}

bool SettingsTable::merge(const SettingsRecords& saved) {
  bool changed = false;
  for (const auto& [key, savedValue] : saved) {
    if (removed_.contains(key)) continue;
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
