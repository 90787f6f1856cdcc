/*
 * Turns asset names into paths under the root and passes each failed name on once. An empty path
 * stands for a refused name, so callers of fullPath test for it before going further.
 */
#include "engine/core/assets.h"

#include <filesystem>

#include "engine/core/log.h"

namespace engine {
namespace {
bool isSafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) {
    return false;
  }
  // Whole components are compared: "a..b/c.png" passes, but "a/../b.png" is refused although it
  // would stay under the root.
  for (const auto& part : std::filesystem::path(name)) {
    if (part == "..") return false;
  }
  return true;
}
}  // namespace

std::string AssetLocator::fullPath(std::string_view name) const {
  if (!isSafeRelativeName(name)) return {};
  return (std::filesystem::path(root_) / std::filesystem::path(name)).string();
}

bool AssetLocator::exists(std::string_view name) const {
  const std::string path = fullPath(name);
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string AssetLocator::pathToRead(std::string_view name) const {
  std::string path = fullPath(name);
  if (readHook_ && !path.empty()) readHook_(std::string(name));
  return path;
}

void AssetLocator::reportMissing(std::string_view name, std::string_view why) {
  if (reported_.contains(name)) return;
  // Recorded before the hook runs, so a hook that reports the same name again stops at the check
  // above.
  reported_.emplace(name);
  const std::string text(name);
  logWarning("asset %.*s: %s", int(why.size()), why.data(), text.c_str());
  if (missingHook_) missingHook_(text);
}

}  // namespace engine
