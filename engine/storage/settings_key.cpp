#include "engine/storage/settings_key.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace engine::storage {
namespace {

bool isKeyCharacter(char c) { return c > ' ' && c < 0x7f && c != '='; }

// A short printable rendering of an arbitrary key for the log: control and
// non-ASCII bytes become \xNN, and long keys are cut.
std::string escapeForLog(std::string_view key) {
  constexpr std::size_t kShown = 40;
  std::string out;
  for (std::size_t i = 0; i < key.size() && i < kShown; ++i) {
    const auto byte = static_cast<unsigned char>(key[i]);
    if (byte >= ' ' && byte < 0x7f && byte != '\\') {
      out += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    }
  }
  if (key.size() > kShown) out += "...";
  return out;
}

}  // namespace

bool isValidSettingsKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxSettingsKeyLength) return false;
  for (char c : key) {
    if (!isKeyCharacter(c)) return false;
  }
  return true;
}

bool acceptSettingsKey(std::string_view key, const char* operation) {
  if (isValidSettingsKey(key)) return true;
  engine::logWarning("settings: ignored %s with invalid key \"%s\" (%zu bytes)", operation,
                     escapeForLog(key).c_str(), key.size());
  return false;
}

}  // namespace engine::storage
