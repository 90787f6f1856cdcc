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

namespace engine::storage {

using SettingsRecords = std::map<std::string, int, std::less<>>;

// Files larger than this are treated as damaged rather than read.
inline constexpr std::size_t kMaxSettingsFileSize = 1 << 20;

std::string formatSettingsFile(const SettingsRecords& records);

// The records of a well-formed file; otherwise nothing, with a short reason in
// `error` (plain text without any of the file's bytes, safe to log).
std::optional<SettingsRecords> parseSettingsFile(std::string_view bytes, std::string& error);

}  // namespace engine::storage
