// The persistent key-value settings store the game keeps its progress in.
// Values are 32-bit signed integers under short ASCII keys (see settings_key.h
// for what a key may hold). Main thread only.
//
// Several copies of the program may share one store (two windows, two
// browser tabs): a flush merges with what the others saved meanwhile, so no
// copy drops a key another one wrote (settings_table.h says how values meet).
#pragma once

#include <string_view>

#include "engine/storage/settings_table.h"

namespace engine::storage {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The value under `key`, or `defaultValue` when the key was never set or is
  // not a valid key (an invalid key is logged).
  virtual int getIntegerForKey(std::string_view key, int defaultValue = 0) = 0;

  // Stores `value` under `key`. An invalid key is logged and ignored.
  virtual void setIntegerForKey(std::string_view key, int value) = 0;

  // Removes the record under `key`, which then reads as absent; a key that
  // holds nothing is left alone. An invalid key is logged and ignored.
  virtual void removeKey(std::string_view key) = 0;

  // Makes every set so far durable. A failure is logged; the values stay in
  // memory and the next flush tries again.
  virtual void flush() = 0;

  // How this copy's records meet another copy's (settings_table.h). Call
  // before the first set.
  virtual void setMergeRules(MergeRules rules) = 0;
};

}  // namespace engine::storage
