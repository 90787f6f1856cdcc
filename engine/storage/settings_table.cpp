#include "engine/storage/settings_table.h"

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
  if (inserted) return true;
  if (where->second == value) return false;
  where->second = value;
  return true;
}

bool SettingsTable::remove(std::string_view key) {
  if (!acceptSettingsKey(key, "remove")) return false;
  const auto found = records_.find(key);
  if (found == records_.end()) return false;
  records_.erase(found);
  return true;
}

}  // namespace engine::storage
