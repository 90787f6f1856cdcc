// Which keys the settings stores accept: 1 to 256 bytes of printable ASCII
// without space or '=' (the file format separates key and value with a space).
#pragma once

#include <cstddef>
#include <string_view>

namespace engine::storage {

inline constexpr std::size_t kMaxSettingsKeyLength = 256;

bool isValidSettingsKey(std::string_view key);

// Returns isValidSettingsKey(key); logs one line naming `operation` when the
// key is invalid. The key itself is logged only in escaped form.
bool acceptSettingsKey(std::string_view key, const char* operation);

}  // namespace engine::storage
