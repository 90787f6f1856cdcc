#include "platform/web/local_storage_store.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/settings_file_format.h"
#include "platform/web/js_bridge.h"

namespace platform::web {
namespace {
constexpr int kRead = 0;
constexpr int kAbsent = 1;

struct FreeString {
  void operator()(char* text) const { std::free(text); }
};
using JsString = std::unique_ptr<char, FreeString>;
}  // namespace

LocalStorageStore::LocalStorageStore(std::string item) : item_(std::move(item)) { load(); }

int LocalStorageStore::getIntegerForKey(std::string_view key, int defaultValue) {
  return table_.get(key, defaultValue);
}

void LocalStorageStore::setIntegerForKey(std::string_view key, int value) {
  if (table_.set(key, value)) dirty_ = true;
}

void LocalStorageStore::removeKey(std::string_view key) {
  if (table_.remove(key)) dirty_ = true;
}

void LocalStorageStore::flush() {
  if (!dirty_) return;
  const std::string text = engine::storage::formatSettingsFile(table_.records());
  if (JsString error{brightpath_storage_write(item_.c_str(), text.c_str())}) {
    reportUnusable(error.get());
    return;
  }
  dirty_ = false;
}

void LocalStorageStore::load() {
  int status = kAbsent;
  JsString text{brightpath_storage_read(item_.c_str(), &status)};
  if (status == kAbsent) return;
  if (status != kRead || !text) {
    reportUnusable(text ? text.get() : "no reason given");
    return;
  }
  std::string error;
  if (auto records = engine::storage::parseSettingsFile(text.get(), error)) {
    table_.replace(std::move(*records));
    return;
  }
  const std::string aside = item_ + ".damaged";
  JsString asideError{brightpath_storage_write(aside.c_str(), text.get())};
  const std::string kept = asideError ? "could not keep them aside" : "kept them as " + aside;
  engine::log("settings: the saved settings are damaged (%s); %s and started with empty settings",
              error.c_str(), kept.c_str());
  // The next flush replaces the damaged item even if nothing is set before.
  dirty_ = true;
}

void LocalStorageStore::reportUnusable(const std::string& why) {
  if (unusableReported_) return;
  unusableReported_ = true;
  engine::log(
      "settings: the browser's storage is not usable (%s); progress is kept only while "
      "this page is open",
      why.c_str());
}

}  // namespace platform::web
