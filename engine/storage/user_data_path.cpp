/*
 * Builds the settings file's path from the environment and creates its folder. The XDG_DATA_HOME
 * folder is tried before the one under HOME, and a folder that cannot be made is logged before the
 * next is tried. The last resort is a relative path, so where it leads depends on the current
 * folder.
 */
#include "engine/storage/user_data_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/log.h"

namespace engine::storage {
namespace {

constexpr const char* kFallbackPath = "settings";

// One path component that stays inside the folder it is appended to.
bool isPlainFolderName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative where char
    // is signed.
    if (c == '/' || static_cast<unsigned char>(c) < ' ') return false;
  }
  return true;
}

// The variable's value when it is an absolute path (the XDG rules ignore
// relative ones), without trailing slashes.
std::optional<std::string> absolutePathFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  std::string path(value);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// mkdir -p with mode 0700 for every folder it creates.
bool makeFolders(const std::string& folder, std::string& error) {
  // The search starts at 1 to skip the root slash. For /home/a the prefixes are /home and then,
  // when find gives npos, the whole path.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string prefix = folder.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      error = prefix + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  // mkdir also reports EEXIST when the name belongs to a file, so the final path is checked; stat
  // follows links, so a link to a folder passes.
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = folder + ": not a folder";
    return false;
  }
  return true;
}

}  // namespace

std::string defaultSettingsPath(std::string_view appName) {
  if (!isPlainFolderName(appName)) {
    engine::log("settings: app name is not a plain folder name; using ./%s", kFallbackPath);
    return kFallbackPath;
  }
  std::optional<std::string> bases[] = {absolutePathFromEnvironment("XDG_DATA_HOME"),
                                        absolutePathFromEnvironment("HOME")};
  if (bases[1]) *bases[1] += "/.local/share";
  for (const auto& base : bases) {
    if (!base) continue;
    // A base of just "/" is left out, which gives /app instead of //app.
    const std::string folder = (*base == "/" ? "" : *base) + "/" + std::string(appName);
    std::string error;
    if (makeFolders(folder, error)) return folder + "/settings";
    engine::log("settings: cannot use data folder (%s)", error.c_str());
  }
  engine::log("settings: no usable XDG_DATA_HOME or HOME folder; using ./%s", kFallbackPath);
  return kFallbackPath;
}

}  // namespace engine::storage
