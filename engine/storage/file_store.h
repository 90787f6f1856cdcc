// The desktop settings store: one file (format in settings_file_format.h),
// read when the store is made and replaced atomically on flush, so a crash or
// power cut at any moment leaves either the old or the new complete set of
// records. A flush first merges with what is in the file at that moment, so
// two copies of the program sharing the file keep each other's records.
//
// A damaged file is renamed to `<path>.damaged-<n>`, reported once in the log
// with the lines that were dropped, and every record of it that was well
// formed is written back at once. A path that holds something other than a
// regular file, or a file that cannot be opened or read, is never touched:
// the store says so once and keeps its values in memory only. A symbolic
// link is followed: the file it leads to is read and replaced, and the link
// stays.
// One store per file and process; main thread only.
#pragma once

#include <optional>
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
  void setMergeRules(MergeRules rules) override;
  // Whether every set so far is in the file: the last flush succeeded and
  // nothing changed since.
  bool isSaved() const { return !dirty_; }
  // Whether the path was refused and the values live in memory only.
  bool isMemoryOnly() const { return memoryOnly_; }

  const std::string& path() const { return path_; }

 private:
  // Reads what the file holds now into `saved`; false when the path is
  // refused (logged once, the store then keeps to memory).
  bool readSaved(const std::string& file, SettingsRecords& saved);
  // Replaces `file` (the path with its links followed) by the table.
  void save(const std::string& file);
  void keepDamagedFile(const std::string& file, const std::string& contents,
                       const std::string& reason, const std::string& goingOn);
  void refusePath(const char* what, const std::string& reason);

  std::string path_;
  SettingsTable table_;
  bool dirty_ = false;
  bool failing_ = false;  // the last flush failed and was logged
  bool memoryOnly_ = false;
  // A damaged file that could not be renamed aside: already reported, and
  // replaced by the next successful flush.
  std::optional<std::string> damagedInPlace_;
};

}  // namespace engine::storage
