// Wraps the run's settings store and checks that it stays well formed:
// every key the game writes is a valid key, every read gives back what was
// written, and after every flush that reports success the file on disk (for
// a file store) parses and holds every value written before that flush.
// The monkey reads the first fault after each event.
#pragma once

#include <string>
#include <utility>

#include "engine/storage/file_store.h"
#include "engine/storage/settings_file_format.h"
#include "engine/storage/settings_store.h"

namespace platform::hardening {

class CheckedSettingsStore final : public engine::storage::SettingsStore {
 public:
  // `file` is the same store as `inner` when it is a file store, else null.
  CheckedSettingsStore(engine::storage::SettingsStore& inner,
                       const engine::storage::FileStore* file)
      : inner_(inner), file_(file) {}

  int getIntegerForKey(std::string_view key, int defaultValue = 0) override;
  void setIntegerForKey(std::string_view key, int value) override;
  void removeKey(std::string_view key) override;
  void flush() override;
  void setMergeRules(engine::storage::MergeRules rules) override {
    inner_.setMergeRules(std::move(rules));
  }

  // Reads the file as the next launch would and checks that it holds every
  // value of the last successful flush (at the end of a run).
  void checkFile();

  const std::string& fault() const { return fault_; }
  int flushes() const { return flushes_; }
  int failedFlushes() const { return failedFlushes_; }

 private:
  // Records the first fault only.
  void fail(std::string what);
  // Compares `found` with the values written before the last successful
  // flush; describes the first difference.
  std::string differenceFrom(const engine::storage::SettingsRecords& found) const;

  engine::storage::SettingsStore& inner_;
  const engine::storage::FileStore* file_;
  engine::storage::SettingsRecords written_;  // every value set, the latest per key
  engine::storage::SettingsRecords flushed_;  // `written_` at the last successful flush
  std::string fault_;
  int flushes_ = 0;
  int failedFlushes_ = 0;
};

}  // namespace platform::hardening
