// The desktop settings store: one file (format in settings_file_format.h),
// read once when the store is made and replaced atomically on flush, so a
// crash or power cut at any moment leaves either the old or the new complete
// set of records. A damaged or unreadable file is renamed to
// `<path>.damaged-<n>`, reported once in the log, and the store starts empty.
// One store per file and process; main thread only.
#pragma once

#include <string>

#include "engine/storage/settings_store.h"
#include "engine/storage/settings_table.h"

namespace engine::storage {

class FileStore final : public SettingsStore {
 public:
  explicit FileStore(std::string path);
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  int getIntegerForKey(std::string_view key, int defaultValue = 0) override;
  void setIntegerForKey(std::string_view key, int value) override;
  void removeKey(std::string_view key) override;
  // Writes the file only when something changed since the last successful
  // flush. Sets that were never flushed are lost with the store. A failure
  // is logged once: further failures stay quiet until a flush succeeds.
  void flush() override;
  // Whether every set so far is in the file: the last flush succeeded and
  // nothing changed since.
  bool isSaved() const { return !dirty_; }

  const std::string& path() const { return path_; }

 private:
  void load();
  void setAsideDamagedFile(const std::string& reason);

  std::string path_;
  SettingsTable table_;
  bool dirty_ = false;
  bool failing_ = false;  // the last flush failed and was logged
};

}  // namespace engine::storage
