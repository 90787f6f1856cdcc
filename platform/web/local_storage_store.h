// The settings store in the browser: one localStorage item holding the
// settings file format (settings_file_format.h), read when the store is made
// and replaced in one write on flush. A flush first merges with what the item
// holds at that moment, and a change another tab makes is taken in as soon as
// the browser reports it, so tabs keep each other's records and never show a
// stale table. A damaged item is copied aside exactly (bounded, oldest copies
// dropped first; see js/library_storage.js) and the store goes on with its
// well-formed records. Storage that is full, blocked or missing is reported
// once in the log; the game goes on with the values in memory and every
// later flush tries again. One store per page.
#pragma once

#include <optional>
#include <string>

#include "engine/storage/settings_store.h"
#include "engine/storage/settings_table.h"

namespace platform::web {

class LocalStorageStore final : public engine::storage::SettingsStore {
 public:
  explicit LocalStorageStore(std::string item);
  ~LocalStorageStore() override;
  LocalStorageStore(const LocalStorageStore&) = delete;
  LocalStorageStore& operator=(const LocalStorageStore&) = delete;

  int getIntegerForKey(std::string_view key, int defaultValue = 0) override;
  void setIntegerForKey(std::string_view key, int value) override;
  void removeKey(std::string_view key) override;
  void flush() override;
  void setMergeRules(engine::storage::MergeRules rules) override;

  // Another tab changed the item: takes its records in.
  void takeInOtherTabs();

 private:
  // Reads what the item holds now into `saved`; false when storage is not
  // usable (reported once).
  bool readSaved(engine::storage::SettingsRecords& saved);
  void keepDamagedItem(const std::string& text, const std::string& reason,
                       const std::string& goingOn);
  void reportUnusable(const std::string& why);

  std::string item_;
  engine::storage::SettingsTable table_;
  bool dirty_ = false;
  bool unusableReported_ = false;
  // The damaged text already reported, until a good item replaces it.
  std::optional<std::string> damagedReported_;
};

}  // namespace platform::web
