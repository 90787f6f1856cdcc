// A settings store that lives only in memory: for tests and the headless
// runner when it has no store file. flush() has nothing to do.
#pragma once

#include <utility>

#include "engine/storage/settings_store.h"
#include "engine/storage/settings_table.h"

namespace engine::storage {

class MemoryStore final : public SettingsStore {
 public:
  int getIntegerForKey(std::string_view key, int defaultValue = 0) override;
  void setIntegerForKey(std::string_view key, int value) override;
  void removeKey(std::string_view key) override { table_.remove(key); }
  void flush() override {}
  void setMergeRules(MergeRules rules) override { table_.setMergeRules(std::move(rules)); }

  const SettingsRecords& records() const { return table_.records(); }

 private:
  SettingsTable table_;
};

}  // namespace engine::storage
