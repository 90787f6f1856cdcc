/*
 * Merges each earlier settings file into the current store, one path after another, and deletes it
 * only once the store reports its records saved. Values already in the store win, so among several
 * earlier files the first one to hold a key decides it. A failure is logged and ends the work on
 * that file alone.
 */
#include "engine/storage/earlier_stores.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "engine/storage/settings_file_format.h"

namespace engine::storage {
namespace {

// Whether `store` holds a record under `key`: an absent key reads as the
// default, whichever it is.
bool holds(SettingsStore& store, std::string_view key) {
  // Two defaults are needed because a stored value may equal one of them: a stored INT_MIN looks
  // absent to the first test, but the second gets INT_MIN instead of INT_MAX and finds it.
  return store.getIntegerForKey(key, INT_MIN) != INT_MIN ||
         store.getIntegerForKey(key, INT_MAX) != INT_MAX;
}

void takeIn(FileStore& store, const std::string& earlier) {
  std::string contents, error;
  // One byte over the limit, so that a file too large is not cut to exactly the permitted size.
  const file_io::ReadResult read =
      file_io::readFile(earlier, kMaxSettingsFileSize + 1, contents, error);
  if (read == file_io::ReadResult::kMissing) return;  // another copy took it in first
  if (read != file_io::ReadResult::kRead) {
    logWarning("settings: the earlier store %s could not be read (%s); left in place",
               earlier.c_str(), error.c_str());
    return;
  }
  // A key a damaged file holds twice: its last line, as written last.
  const StoredSettings stored =
      readStoredSettings(contents, [](std::string_view, int, int later) { return later; });
  int taken = 0;
  for (const auto& [key, value] : stored.records) {
    if (holds(store, key)) continue;
    store.setIntegerForKey(key, value);
    ++taken;
  }
  store.flush();
  // Until the records are saved, the earlier file is their only lasting copy.
  if (!store.isSaved()) {
    logWarning("settings: the records of %s could not be saved in %s; it stays in place",
               earlier.c_str(), store.path().c_str());
    return;
  }
  if (stored.damage) {
    const auto aside = file_io::moveAside(earlier, ".damaged-", error);
    const std::string where = aside ? "kept it as " + *aside : "it stays in place: " + error;
    logWarning("settings: took in %d records of the earlier store %s, which is damaged (%s); %s",
               taken, earlier.c_str(), stored.damage->c_str(), where.c_str());
    return;
  }
  // ENOENT means the file is already gone, which is the state wanted.
  if (::unlink(earlier.c_str()) != 0 && errno != ENOENT) {
    logWarning(
        "settings: took in %d records of the earlier store %s, which could not be removed "
        "(%s): it is taken in again at every start",
        taken, earlier.c_str(), std::strerror(errno));
    return;
  }
  logInfo("settings: took in %d records of the earlier store %s and removed it", taken,
          earlier.c_str());
}

}  // namespace

void takeInEarlierStores(FileStore& store, const std::vector<std::string>& earlier) {
  if (store.isMemoryOnly()) return;
  for (const std::string& path : earlier) takeIn(store, path);
}

}  // namespace engine::storage
