// The settings store in the browser: one localStorage item holding the
// settings file format (settings_file_format.h), read when the store is made
// and replaced in one write on flush. A flush first merges with what the item
// holds at that moment, and a change another tab makes is taken in as soon as
// the browser reports it, so tabs keep each other's records and never show a
// stale table.
//
// Tabs run in separate processes, each reading its own copy of the item
// that the browser brings up to date a little later: two tabs saving within
// a few milliseconds can each write over the other's save. So a tab keeps
// its own saved records in mind and writes them again when a change it hears
// of lacks them, and, where the browser has Web Locks, reads the item back
// after each save under a lock all tabs share and repairs it the same way.
// The first write is not held back for the lock: a tab closed right after a
// save has saved.
//
// A damaged item is copied aside exactly (bounded, oldest copies dropped
// first; see js/library_storage.js) and the store goes on with its
// well-formed records. Storage that is full, blocked or missing is reported
// once in the log; the game goes on with the values in memory and every
// later flush tries again. An item that cannot be read is never written
// over. A page may hold one store per item (the settings, the history).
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

  // Another tab changed the item: takes its records in, and writes this
  // tab's own records again if the change lost them.
  void takeInOtherTabs();
  // Under the tabs' shared lock, after a save: the same check.
  void confirmOwnRecords();

  // The localStorage item this store keeps.
  const std::string& item() const { return item_; }
  // The live store of `item`, or null.
  static LocalStorageStore* watching(std::string_view item);

 private:
  // Reads, merges and writes; false when the item could not be read or
  // written (reported once).
  bool save();
  // Takes in what the item holds now; whether it lacks this tab's own
  // records (false too when it cannot be read).
  bool takeInSaved();
  // Whether `saved` lacks a record this tab saved and still holds.
  bool lacksOwnRecords(const engine::storage::SettingsRecords& saved);
  // Reads what the item holds now into `saved`; false when storage is not
  // usable (reported once).
  bool readSaved(engine::storage::SettingsRecords& saved);
  void keepDamagedItem(const std::string& text, const std::string& reason,
                       const std::string& goingOn);
  void reportUnusable(const std::string& why);

  std::string item_;
  engine::storage::SettingsTable table_;
  // What this tab set since its last save, and what it set and saved.
  engine::storage::SettingsRecords unsaved_;
  engine::storage::SettingsRecords own_;
  bool dirty_ = false;
  // The damaged text already reported, until a good item replaces it.
  std::optional<std::string> damagedReported_;
};

}  // namespace platform::web
