// The game's 104 progress keys ("levels" + letter 1-26 + level 1-4): a
// realistic full set of records for store tests.
#pragma once

#include <string>
#include <vector>

namespace engine::storage::testing {

inline std::vector<std::string> progressKeys() {
  std::vector<std::string> keys;
  for (int letter = 1; letter <= 26; ++letter) {
    for (int level = 1; level <= 4; ++level) {
      keys.push_back("levels" + std::to_string(letter) + std::to_string(level));
    }
  }
  return keys;
}

}  // namespace engine::storage::testing
