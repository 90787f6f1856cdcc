// The in-memory records every settings store keeps: key checks and lookups,
// shared by the memory, file and browser backends so all behave alike, and
// the merge with what another copy of the program saved meanwhile.
#pragma once

#include <functional>
#include <set>
#include <string_view>
#include <utility>

#include "engine/storage/settings_file_format.h"

namespace engine::storage {

// How a key's value meets the value another copy saved under it.
enum class KeyMerge {
  kLastWriter,  // the copy that set it since its last save wins, else the saved one
  kHighest,     // values that only rise (progress, counts, last days)
  kLowest,      // values that only fall (first days)
};
using MergeRules = std::function<KeyMerge(std::string_view key)>;

class SettingsTable {
 public:
  // `defaultValue` when the key is absent or invalid (invalid keys are logged).
  int get(std::string_view key, int defaultValue) const;

  // Returns whether the stored records changed; invalid keys are logged and
  // change nothing. A key set here counts as changed until markSaved().
  bool set(std::string_view key, int value);
  // Removes the key here and, until markSaved(), from what another copy
  // saved, so the next save drops it there too. False only for an invalid
  // key (logged).
  bool remove(std::string_view key);

  const SettingsRecords& records() const { return records_; }
  void replace(SettingsRecords records) { records_ = std::move(records); }

  void setMergeRules(MergeRules rules) { rules_ = std::move(rules); }

  // Takes in the records another copy saved: no key of either side is
  // dropped; a kHighest key keeps the higher value, a kLowest key the lower
  // one; any other key keeps this
  // table's value when it was set here since the last markSaved (this copy
  // wrote last) and takes `saved`'s otherwise; a key removed here since the
  // last markSaved stays removed. Returns whether records changed.
  bool merge(const SettingsRecords& saved);
  // What merge() does for one key both sides hold.
  int resolve(std::string_view key, int mine, int saved) const;
  // The value to keep of a key a damaged file holds twice.
  int resolveDuplicate(std::string_view key, int earlier, int later) const;

  // Every change so far is saved.
  void markSaved() {
    changed_.clear();
    removed_.clear();
  }

 private:
  KeyMerge ruleFor(std::string_view key) const {
    return rules_ ? rules_(key) : KeyMerge::kLastWriter;
  }

  SettingsRecords records_;
  std::set<std::string, std::less<>> changed_;
  std::set<std::string, std::less<>> removed_;
  MergeRules rules_;
};

}  // namespace engine::storage
