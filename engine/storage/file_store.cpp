#include "engine/storage/file_store.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"

namespace engine::storage {

FileStore::FileStore(std::string path) : path_(std::move(path)) {
  const std::string file = file_io::followLinks(path_);
  // Under the folder's lock: a save another copy is making has its temporary
  // file beside the store until it ends, and a damaged file is set aside and
  // replaced by its good records in one step.
  const file_io::FolderLock lock(file);
  SettingsRecords saved;
  if (!readSaved(file, saved)) return;
  file_io::removeStaleTempFiles(file);
  table_.replace(std::move(saved));
  // A damaged file set aside leaves no store behind: its good records are
  // written at once, so that they outlive a crash before the next flush.
  if (dirty_ && !damagedInPlace_) save(file);
}

int FileStore::getIntegerForKey(std::string_view key, int defaultValue) {
  return table_.get(key, defaultValue);
}

void FileStore::setIntegerForKey(std::string_view key, int value) {
  // Only ever raises the flag: a set that changes nothing must not hide an earlier change that is
  // still unsaved.
  if (table_.set(key, value)) dirty_ = true;
}

void FileStore::removeKey(std::string_view key) {
  if (table_.remove(key)) dirty_ = true;
}

void FileStore::setMergeRules(MergeRules rules) { table_.setMergeRules(std::move(rules)); }

void FileStore::flush() {
  if (!dirty_ || memoryOnly_) return;
  // A link is written through: its target gets the new file.
  const std::string file = file_io::followLinks(path_);
  // Another copy may have saved since this one read the file: read, merge
  // and replace under the folder's lock so that neither loses the other's.
  const file_io::FolderLock lock(file);
  SettingsRecords saved;
  if (!readSaved(file, saved)) return;
  table_.merge(saved);
  save(file);
}

void FileStore::save(const std::string& file) {
  std::string error;
  if (!file_io::replaceFile(file, formatSettingsFile(table_.records()), error)) {
    if (!failing_) {
      const std::string where = file == path_ ? path_ : path_ + " (a link to " + file + ")";
      engine::logWarning(
          "settings: could not save %s (%s); the values are kept and saved at the next flush",
          where.c_str(), error.c_str());
    }
    failing_ = true;
    return;
  }
  table_.markSaved();
  damagedInPlace_.reset();
  dirty_ = false;
  failing_ = false;
}

bool FileStore::readSaved(const std::string& file, SettingsRecords& saved) {
  std::string contents;
  std::string error;
  switch (file_io::readFile(file, kMaxSettingsFileSize + 1, contents, error)) {
    case file_io::ReadResult::kMissing:
      return true;
    case file_io::ReadResult::kNotAFile:
      refusePath("is ", error + ", not a settings file");
      return false;
    case file_io::ReadResult::kFailed:
      refusePath("cannot be read ", "(" + error + ")");
      return false;
    case file_io::ReadResult::kRead:
      break;
  }
  const auto resolve = [this](std::string_view key, int earlier, int later) {
    return table_.resolveDuplicate(key, earlier, later);
  };
  StoredSettings stored = readStoredSettings(contents, resolve);
  if (stored.damage && damagedInPlace_ != contents) {
    keepDamagedFile(file, contents, *stored.damage, stored.goingOn());
  }
  saved = std::move(stored.records);
  if (!stored.damage) return true;
  // The next flush writes a good file in the damaged one's place.
  dirty_ = true;
  return true;
}

void FileStore::keepDamagedFile(const std::string& file, const std::string& contents,
                                const std::string& reason, const std::string& goingOn) {
  std::string moveError;
  if (const auto keptAs = file_io::moveAside(file, ".damaged-", moveError)) {
    engine::logWarning("settings: %s is damaged (%s); kept it as %s and %s", path_.c_str(),
                       reason.c_str(), keptAs->c_str(), goingOn.c_str());
    return;
  }
  damagedInPlace_ = contents;
  engine::logWarning("settings: %s is damaged (%s) and could not be kept aside (%s); %s",
                     path_.c_str(), reason.c_str(), moveError.c_str(), goingOn.c_str());
}

void FileStore::refusePath(const char* what, const std::string& reason) {
  memoryOnly_ = true;
  engine::logWarning(
      "settings: %s %s%s; it is left as it is and progress is kept only until the game closes",
      path_.c_str(), what, reason.c_str());
}

}  // namespace engine::storage
