// The in-memory records every settings store keeps: key checks and lookups,
// shared by the memory, file and browser backends so all behave alike, and
// the merge with what another copy of the program saved meanwhile.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/storage/settings_file_format.h"

namespace engine::storage {

// Which of two values of one key to keep.
enum class Keep { kEither, kMine, kSaved };

// How the records of two copies meet, as the store's owner wants them to.
struct MergeRules {
  // Asked when both sides hold `key` with different values. kEither leaves
  // it to the table: this copy's value when set here since the last save
  // (this copy wrote last), the saved one otherwise.
  std::function<Keep(std::string_view key, int mine, int saved)> keep;

  // A group of keys that is started afresh as a whole (`inGeneration` says
  // which keys belong), with a counter under `generationKey` that rises each
  // time it is. Records of an older generation never come back: a merge with
  // saved records of a newer generation drops this copy's keys of the group
  // that were not set here since the last save, and saved keys of the group
  // from an older generation are not taken in. The counter keeps the higher
  // value. No group when `generationKey` is empty.
  std::string generationKey;
  std::function<bool(std::string_view key)> inGeneration;
};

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
  // dropped except by the generation rule; both sides' values of a key meet
  // as MergeRules::keep says; a key removed here since the last markSaved
  // stays removed. Returns whether records changed.
  bool merge(const SettingsRecords& saved);
  // The value to keep of a key a damaged file holds twice (the later line
  // counts as this copy's).
  int resolveDuplicate(std::string_view key, int earlier, int later) const;

  // Every change so far is saved.
  void markSaved() {
    changed_.clear();
    removed_.clear();
  }

 private:
  int resolve(std::string_view key, int mine, int saved) const;
  bool isGenerationKey(std::string_view key) const {
    return !rules_.generationKey.empty() && key == rules_.generationKey;
  }
  bool inGeneration(std::string_view key) const {
    return !rules_.generationKey.empty() && rules_.inGeneration && rules_.inGeneration(key);
  }
  static int generationOf(const SettingsRecords& records, const std::string& key);
  // Drops the group's keys not set here since the last save.
  bool dropOlderGeneration();

  SettingsRecords records_;
  std::set<std::string, std::less<>> changed_;
  std::set<std::string, std::less<>> removed_;
  MergeRules rules_;
};

}  // namespace engine::storage
