// The settings file format, parsed from and written to byte buffers (no disk
// access, so the parser can be fuzzed).
//
// A file is lines ended by '\n' (no '\r'):
//
//   brightpath-settings 1          header: format name and version
//   <key> <value>                  one record per key, any number of them
//   end <count> <crc>              trailer
//
// <key> is a valid settings key (settings_key.h), <value> a decimal 32-bit
// signed integer, <count> the number of records in decimal and <crc> the
// CRC-32 of every byte before the trailer (header and records) as exactly 8
// lower-case hex digits. Each key appears once. Nothing may follow the
// trailer, so a file cut anywhere, or with any byte changed, is rejected.
// The writer emits records sorted by key.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::storage {

using SettingsRecords = std::map<std::string, int, std::less<>>;

// Files larger than this are treated as damaged rather than read.
inline constexpr std::size_t kMaxSettingsFileSize = 1 << 20;

std::string formatSettingsFile(const SettingsRecords& records);

// The records of a well-formed file; otherwise nothing, with a short reason in
// `error` (plain text without any of the file's bytes, safe to log).
std::optional<SettingsRecords> parseSettingsFile(std::string_view bytes, std::string& error);

// What can be kept of a file that parseSettingsFile refuses: every complete
// "<key> <value>" line (a '\r' before its '\n' allowed) with a valid key and
// a 32-bit value, when the first line is this version's header. `dropped`
// says which lines were left out and why, without any of the file's bytes
// (keys are valid keys, safe to log).
struct SalvagedSettings {
  SettingsRecords records;
  std::vector<std::string> dropped;
};

// Picks the value of a key that a damaged file holds twice.
using DuplicateResolver = std::function<int(std::string_view key, int earlier, int later)>;

// Nothing when the file does not start with this version's header (another
// format or version: nothing in it can be trusted to mean what it says).
std::optional<SalvagedSettings> salvageSettingsFile(std::string_view bytes,
                                                    const DuplicateResolver& resolve);

// The records a store takes in from saved bytes (a UTF-8 byte order mark in
// front of them ignored): all of a well-formed file;
// of a damaged one what salvageSettingsFile keeps, with `damage` saying what
// was wrong and which lines were dropped (for the log).
struct StoredSettings {
  SettingsRecords records;
  std::optional<std::string> damage;
  // "started with empty settings" or "went on with its N good records".
  std::string goingOn() const;
};
StoredSettings readStoredSettings(std::string_view bytes, const DuplicateResolver& resolve);

}  // namespace engine::storage
