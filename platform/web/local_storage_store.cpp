/*
 * Keeps a settings table in memory and exchanges it with one browser storage item. Setters change
 * only the table and note what this tab wrote; a flush re-reads the item, merges it, writes the
 * whole text back and then asks for a check under the lock. The exported functions at the end
 * bring the page's callbacks in: they look the store up by item name in a shared list, merge what
 * the item now holds, and save again if this tab's records are gone from it.
 */
#include "platform/web/local_storage_store.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/settings_file_format.h"
#include "engine/storage/settings_key.h"
#include "platform/web/js_bridge.h"

namespace platform::web {
namespace {
constexpr int kRead = 0;
constexpr int kAbsent = 1;
constexpr int kReadNotFaithful = 3;

struct FreeString {
  void operator()(char* text) const { std::free(text); }
};
using JsString = std::unique_ptr<char, FreeString>;

// The stores that hear of other tabs' changes, one per item.
std::vector<LocalStorageStore*>& watched() {
  static std::vector<LocalStorageStore*> stores;
  return stores;
}
}  // namespace

// Finds nothing once a store is destroyed, since the destructor takes it off the list; a late
// callback from the page is then ignored.
LocalStorageStore* LocalStorageStore::watching(std::string_view item) {
  for (LocalStorageStore* store : watched()) {
    if (store->item() == item) return store;
  }
  return nullptr;
}

// The store joins the list before the page is asked to watch the item, so a reported change finds
// it. If the item cannot be read, the table simply starts empty.
LocalStorageStore::LocalStorageStore(std::string item) : item_(std::move(item)) {
  engine::storage::SettingsRecords saved;
  if (readSaved(saved)) table_.replace(std::move(saved));
  watched().push_back(this);
  brightpath_storage_watch(item_.c_str());
}

LocalStorageStore::~LocalStorageStore() { std::erase(watched(), this); }

int LocalStorageStore::getIntegerForKey(std::string_view key, int defaultValue) {
  return table_.get(key, defaultValue);
}

void LocalStorageStore::setIntegerForKey(std::string_view key, int value) {
  if (table_.set(key, value)) dirty_ = true;
  // Noted whatever set() returned, so the next save counts the value as this tab's own. A later
  // value for the same key replaces the earlier one.
  if (engine::storage::isValidSettingsKey(key)) unsaved_.insert_or_assign(std::string(key), value);
}

void LocalStorageStore::removeKey(std::string_view key) {
  if (table_.remove(key)) dirty_ = true;
  // Otherwise the next save would move the removed value into own_ as if this tab still stood by
  // it.
  if (const auto found = unsaved_.find(key); found != unsaved_.end()) unsaved_.erase(found);
  if (const auto found = own_.find(key); found != own_.end()) own_.erase(found);
}

void LocalStorageStore::setMergeRules(engine::storage::MergeRules rules) {
  table_.setMergeRules(std::move(rules));
}

void LocalStorageStore::flush() {
  // The confirmation follows only a successful write. Its result is not needed: without the lock
  // the save already stands.
  if (!dirty_ || !save()) return;
  brightpath_storage_confirm_locked(item_.c_str());
}

bool LocalStorageStore::save() {
  // Another tab may have saved since this one last read: merge first. An
  // item that cannot be read is left as it is: writing would replace
  // records this tab never saw.
  engine::storage::SettingsRecords saved;
  // An absent item counts as read, with no records, so the very first save goes through.
  if (!readSaved(saved)) return false;
  table_.merge(saved);
  const std::string text = engine::storage::formatSettingsFile(table_.records());
  if (JsString error{brightpath_storage_write(item_.c_str(), text.c_str())}) {
    reportUnusable(error.get());
    return false;
  }
  // Reached only after the write succeeded. On failure dirty_ and unsaved_ stay as they were, so
  // the next flush repeats the whole merge and write.
  table_.markSaved();
  for (auto& [key, value] : unsaved_) own_.insert_or_assign(key, value);
  unsaved_.clear();
  damagedReported_.reset();
  dirty_ = false;
  return true;
}

// Does two jobs in one pass over own_: drops records the table no longer holds with that value,
// and looks for the rest in `saved`. With 5 in own_, a table value of 7 drops the record; a table
// value of 5 with 3 or nothing in `saved` makes the result true.
bool LocalStorageStore::lacksOwnRecords(const engine::storage::SettingsRecords& saved) {
  bool lacks = false;
  std::erase_if(own_, [&](const auto& record) {
    const auto& [key, value] = record;
    // Merged away (another tab's newer value, a reset): no longer this tab's.
    const auto held = table_.records().find(key);
    if (held == table_.records().end() || held->second != value) return true;
    const auto found = saved.find(key);
    if (found == saved.end() || found->second != value) lacks = true;
    return false;
  });
  return lacks;
}

bool LocalStorageStore::takeInSaved() {
  engine::storage::SettingsRecords saved;
  if (!readSaved(saved)) return false;
  // Merging comes first: lacksOwnRecords() compares with the merged table, so a value that lost
  // the merge is forgotten rather than written back.
  table_.merge(saved);
  return lacksOwnRecords(saved);
}

void LocalStorageStore::takeInOtherTabs() {
  if (!takeInSaved()) return;
  // flush() returns at once on a clean store, so the repair has to mark it dirty first.
  dirty_ = true;
  flush();
}

void LocalStorageStore::confirmOwnRecords() {
  if (!takeInSaved()) return;
  // Already under the lock: written here, not confirmed again.
  dirty_ = true;
  save();
}

// Leaves `saved` untouched when the item is absent and still returns true; false is kept for
// storage that gave no usable answer, which stops save() from writing.
bool LocalStorageStore::readSaved(engine::storage::SettingsRecords& saved) {
  int status = kAbsent;
  JsString text{brightpath_storage_read(item_.c_str(), &status)};
  if (status == kAbsent) return true;
  if ((status != kRead && status != kReadNotFaithful) || !text) {
    reportUnusable(text ? text.get() : "no reason given");
    return false;
  }
  // When the text holds one key twice, the table chooses between the two values.
  const auto resolve = [this](std::string_view key, int earlier, int later) {
    return table_.resolveDuplicate(key, earlier, later);
  };
  engine::storage::StoredSettings stored = engine::storage::readStoredSettings(text.get(), resolve);
  if (status == kReadNotFaithful && !stored.damage) {
    stored.damage = "holds characters that are not text";
  }
  // An empty damagedReported_ differs from any text, so the first damage is always reported. The
  // same text read again on later flushes is neither copied nor logged twice.
  if (stored.damage && damagedReported_ != text.get()) {
    keepDamagedItem(text.get(), *stored.damage, stored.goingOn());
  }
  saved = std::move(stored.records);
  if (!stored.damage) return true;
  // The next flush replaces the damaged item even if nothing is set before.
  dirty_ = true;
  return true;
}

void LocalStorageStore::keepDamagedItem(const std::string& text, const std::string& reason,
                                        const std::string& goingOn) {
  // Remembered before the copy is tried, so a failed copy is not repeated for the same text.
  damagedReported_ = text;
  const JsString result{brightpath_storage_keep_damaged(item_.c_str())};
  const std::string outcome = result ? result.get() : "error:no reason given";
  const bool kept = outcome.starts_with("kept:");
  // The prefixes are cut by length, 5 for "kept:" and 6 for "error:", so "error:full" is logged as
  // "full".
  const std::string what = kept ? "kept them as " + outcome.substr(5)
                                : "could not keep them aside (" + outcome.substr(6) + ")";
  engine::logWarning("settings: the saved settings are damaged (%s); %s and %s", reason.c_str(),
                     what.c_str(), goingOn.c_str());
}

void LocalStorageStore::reportUnusable(const std::string& why) {
  // Once a page: the settings and the history share the browser's storage.
  static bool unusableReported = false;
  if (unusableReported) return;
  unusableReported = true;
  engine::logWarning(
      "settings: the browser's storage is not usable (%s); progress is kept only while "
      "this page is open",
      why.c_str());
}

}  // namespace platform::web

// Called by js/library_storage.js when another tab changed `item`.
extern "C" EMSCRIPTEN_KEEPALIVE void brightpath_web_storage_changed(const char* item) {
  if (auto* store = platform::web::LocalStorageStore::watching(item)) store->takeInOtherTabs();
}

// Called by js/library_storage.js holding the tabs' lock on `item` after a save.
extern "C" EMSCRIPTEN_KEEPALIVE void brightpath_web_storage_confirm(const char* item) {
  if (auto* store = platform::web::LocalStorageStore::watching(item)) store->confirmOwnRecords();
}
