// What the grown-ups' corner's scenario tests share: its places on the
// screen and the settings file a run leaves behind.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/file_store.h"
#include "engine/storage/settings_file_format.h"

namespace corner_test {

// Places on the screen, in design units.
inline constexpr char kGrownUps[] = "958 62";
inline constexpr char kReset[] = "938 240";
// The corner ignores touches for its first half second.
inline constexpr double kCornerReady = 0.6;

// The middle of `letter`'s cell on the progress board.
inline std::string cellOf(int letter) {
  const int index = letter - 1, row = index / 7, column = index % 7;
  const double middle = row < 3 ? 3 : 2;
  return std::to_string(370 + (column - middle) * 88) + " " + std::to_string(528 - row * 112);
}

// The records of a well-formed settings file (a failure otherwise).
inline engine::storage::SettingsRecords readStore(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  auto records = engine::storage::parseSettingsFile(bytes, error);
  EXPECT_TRUE(records) << error;
  return records ? *records : engine::storage::SettingsRecords{};
}

// The history file beside the settings file at `store`.
inline std::string historyOf(const std::string& store) { return store + ".history"; }

// Writes `records` into the history file beside the settings file `store`.
inline void writeHistory(const std::string& store,
                         const std::vector<std::pair<std::string, int>>& records) {
  engine::storage::FileStore history(historyOf(store));
  for (const auto& [key, value] : records) history.setIntegerForKey(key, value);
  history.flush();
}

}  // namespace corner_test
