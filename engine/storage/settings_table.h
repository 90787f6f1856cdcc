// The in-memory records every settings store keeps: key checks and lookups,
// shared by the memory and file backends so both behave alike.
#pragma once

#include <string_view>
#include <utility>

#include "engine/storage/settings_file_format.h"

namespace engine::storage {

class SettingsTable {
 public:
  // `defaultValue` when the key is absent or invalid (invalid keys are logged).
  int get(std::string_view key, int defaultValue) const;

  // Returns whether the stored records changed; invalid keys are logged and
  // change nothing.
  bool set(std::string_view key, int value);
  // Returns whether a record was there to remove.
  bool remove(std::string_view key);

  const SettingsRecords& records() const { return records_; }
  void replace(SettingsRecords records) { records_ = std::move(records); }

 private:
  SettingsRecords records_;
};

}  // namespace engine::storage
