#include "engine/storage/file_store.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"

namespace engine::storage {

FileStore::FileStore(std::string path) : path_(std::move(path)) {
  file_io::removeStaleTempFiles(path_);
  load();
}

int FileStore::getIntegerForKey(std::string_view key, int defaultValue) {
  return table_.get(key, defaultValue);
}

void FileStore::setIntegerForKey(std::string_view key, int value) {
  if (table_.set(key, value)) dirty_ = true;
}

void FileStore::removeKey(std::string_view key) {
  if (table_.remove(key)) dirty_ = true;
}

void FileStore::flush() {
  if (!dirty_) return;
  std::string error;
  if (!file_io::replaceFile(path_, formatSettingsFile(table_.records()), error)) {
    if (!failing_) {
      engine::log(
          "settings: could not save %s (%s); the values are kept and saved at the next flush",
          path_.c_str(), error.c_str());
    }
    failing_ = true;
    return;
  }
  dirty_ = false;
  failing_ = false;
}

void FileStore::load() {
  std::string contents;
  std::string error;
  switch (file_io::readFile(path_, kMaxSettingsFileSize + 1, contents, error)) {
    case file_io::ReadResult::kMissing:
      return;
    case file_io::ReadResult::kFailed:
      setAsideDamagedFile("unreadable: " + error);
      return;
    case file_io::ReadResult::kRead:
      break;
  }
  if (auto records = parseSettingsFile(contents, error)) {
    table_.replace(std::move(*records));
  } else {
    setAsideDamagedFile(error);
  }
}

void FileStore::setAsideDamagedFile(const std::string& reason) {
  std::string moveError;
  if (const auto keptAs = file_io::moveAside(path_, ".damaged-", moveError)) {
    engine::log("settings: %s is damaged (%s); kept it as %s and started with empty settings",
                path_.c_str(), reason.c_str(), keptAs->c_str());
    return;
  }
  // The damaged file stays where it is; make the next flush replace it with a
  // good one even if nothing is set before.
  dirty_ = true;
  engine::log(
      "settings: %s is damaged (%s) and could not be kept aside (%s); started with empty "
      "settings",
      path_.c_str(), reason.c_str(), moveError.c_str());
}

}  // namespace engine::storage
