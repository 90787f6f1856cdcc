// The settings store in the browser: one localStorage item holding the
// settings file format (settings_file_format.h), read once when the store is
// made and replaced in one write on flush. A damaged item is copied aside
// under "<item>.damaged" and the store starts empty. Storage that is full,
// blocked or missing is reported once in the log; the game goes on with the
// values in memory and every later flush tries again.
#pragma once

#include <string>

#include "engine/storage/settings_store.h"
#include "engine/storage/settings_table.h"

namespace platform::web {

class LocalStorageStore final : public engine::storage::SettingsStore {
 public:
  explicit LocalStorageStore(std::string item);

  int getIntegerForKey(std::string_view key, int defaultValue = 0) override;
  void setIntegerForKey(std::string_view key, int value) override;
  void removeKey(std::string_view key) override;
  void flush() override;

 private:
  void load();
  void reportUnusable(const std::string& why);

  std::string item_;
  engine::storage::SettingsTable table_;
  bool dirty_ = false;
  bool unusableReported_ = false;
};

}  // namespace platform::web
