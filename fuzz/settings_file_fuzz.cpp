// Feeds arbitrary bytes to the settings file parser. Besides not crashing, a
// file it accepts must hold only valid keys and must come back unchanged
// after being written out and parsed again; what is kept of a file it
// refuses must hold only valid keys too. Each input is parsed twice: as
// it is, and with its trailer's checksum corrected, since random changes
// almost never keep the checksum right and would otherwise never reach the
// record parser.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/storage/crc32.h"
#include "engine/storage/settings_file_format.h"
#include "engine/storage/settings_key.h"

namespace {

using engine::storage::SettingsRecords;

// What a store keeps of a damaged file: valid keys only, and written out it
// parses back to the same records.
void checkSalvage(std::string_view bytes) {
  using namespace engine::storage;
  const auto salvaged =
      salvageSettingsFile(bytes, [](std::string_view, int a, int b) { return a > b ? a : b; });
  if (!salvaged) return;
  for (const auto& record : salvaged->records) {
    if (!isValidSettingsKey(record.first)) std::abort();
  }
  std::string error;
  const auto reparsed = parseSettingsFile(formatSettingsFile(salvaged->records), error);
  if (!reparsed || *reparsed != salvaged->records) std::abort();
}

void checkParse(std::string_view bytes) {
  using namespace engine::storage;
  std::string error;
  const auto records = parseSettingsFile(bytes, error);
  if (!records) {
    if (error.empty()) std::abort();
    checkSalvage(bytes);
    return;
  }
  for (const auto& record : *records) {
    if (!isValidSettingsKey(record.first)) std::abort();
  }
  const std::string written = formatSettingsFile(*records);
  std::string reparseError;
  const auto reparsed = parseSettingsFile(written, reparseError);
  if (!reparsed || *reparsed != *records) std::abort();
}

// The input with the 8 characters before its final line end replaced by the
// CRC-32 of everything before its last line, when that line looks like a
// trailer; otherwise empty.
std::string withCorrectedChecksum(std::string_view bytes) {
  constexpr std::size_t kMinTrailer = sizeof("end 0 00000000\n") - 1;
  if (bytes.size() < kMinTrailer + 1 || bytes.back() != '\n') return {};
  const std::size_t lastLine = bytes.rfind('\n', bytes.size() - 2) + 1;
  if (lastLine == 0 || bytes.size() - lastLine < kMinTrailer ||
      bytes.substr(lastLine, 4) != "end ") {
    return {};
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x",
                static_cast<unsigned>(engine::storage::crc32(bytes.substr(0, lastLine))));
  std::string fixed(bytes);
  fixed.replace(fixed.size() - 9, 8, hex);
  return fixed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkParse(bytes);
  if (const std::string fixed = withCorrectedChecksum(bytes); !fixed.empty()) checkParse(fixed);
  return 0;
}
