/*
 * Passes each settings call on to the inner store and compares the outcome with its own record of
 * what was written. written_ follows every valid write and removal, and flush() copies it to
 * flushed_ once the save succeeded. checkFile() then parses the file and compares it with
 * flushed_. A mismatch is kept as fault text and does not change what the caller gets.
 */
#include "platform/hardening/checked_settings_store.h"

#include <fstream>
#include <iterator>

#include "engine/storage/settings_key.h"

namespace platform::hardening {

using engine::storage::SettingsRecords;

int CheckedSettingsStore::getIntegerForKey(std::string_view key, int defaultValue) {
  const int value = inner_.getIntegerForKey(key, defaultValue);
  // Only keys set through this object and not removed since are checked; others have no known
  // value.
  if (auto it = written_.find(key); it != written_.end() && it->second != value) {
    fail("store: " + std::string(key) + " reads " + std::to_string(value) + " after " +
         std::to_string(it->second) + " was written");
  }
  return value;
}

void CheckedSettingsStore::setIntegerForKey(std::string_view key, int value) {
  if (!engine::storage::isValidSettingsKey(key)) {
    fail("store: the game wrote the invalid key '" + std::string(key) + "'");
  } else {
    written_.insert_or_assign(std::string(key), value);
  }
  // An invalid key is still passed on, so the inner store sees the same calls as without the
  // check.
  inner_.setIntegerForKey(key, value);
}

void CheckedSettingsStore::removeKey(std::string_view key) {
  written_.erase(std::string(key));
  inner_.removeKey(key);
}

void CheckedSettingsStore::flush() {
  inner_.flush();
  ++flushes_;
  // After a failed save flushed_ keeps its older values: with 3 saved and then 5 written but not
  // saved, the file is still expected to hold 3.
  if (file_ && !file_->isSaved()) {
    ++failedFlushes_;
    return;
  }
  flushed_ = written_;
  if (file_) checkFile();
}

void CheckedSettingsStore::checkFile() {
  if (!file_ || flushed_.empty()) return;
  std::ifstream in(file_->path(), std::ios::binary);
  // A file that cannot be opened reads as empty bytes, which go to the parser like the rest.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const auto records = engine::storage::parseSettingsFile(bytes, error);
  if (!records) {
    fail("store: " + file_->path() + " does not parse after a successful flush: " + error);
    return;
  }
  if (std::string difference = differenceFrom(*records); !difference.empty()) {
    fail("store: after a successful flush the file " + difference);
  }
}

std::string CheckedSettingsStore::differenceFrom(const SettingsRecords& found) const {
  // Checks one way only: keys in the file that flushed_ does not have are no fault.
  for (const auto& [key, value] : flushed_) {
    const auto it = found.find(key);
    if (it == found.end()) return "lacks " + key + " (flushed as " + std::to_string(value) + ")";
    if (it->second != value) {
      return "holds " + key + " = " + std::to_string(it->second) + ", flushed as " +
             std::to_string(value);
    }
  }
  return {};
}

void CheckedSettingsStore::fail(std::string what) {
  if (fault_.empty()) fault_ = std::move(what);
}

}  // namespace platform::hardening
