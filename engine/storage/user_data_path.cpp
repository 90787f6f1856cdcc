/*
 * Chooses where the settings file goes and finds settings files left in the other places. The
 * state folders are tried in order, and the first that can be created or already accepts new files
 * wins; otherwise a name in the current folder is used. The candidate list is built from state and
 * data folders alike, whether usable or not, and is then filtered against the chosen path.
 */
#include "engine/storage/user_data_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    // The cast keeps UTF-8 bytes, which are negative where char is signed, from counting as
    // control characters.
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

std::optional<std::string> underHome(const char* relative) {
  auto home = absolutePathFromEnvironment("HOME");
  // With a home of "/" the base becomes empty, which avoids a path starting with "//".
  if (home) *home = (*home == "/" ? "" : *home) + relative;
  return home;
}

std::string appFolder(const std::string& base, std::string_view appName) {
  return (base == "/" ? "" : base) + "/" + std::string(appName);
}

// mkdir -p with mode 0700 for every folder it creates; true when `folder`
// then is a folder this user may create files in.
bool makeFolders(const std::string& folder, std::string& error) {
  // Starts at 1 to skip the leading slash. For "/a/b" it makes "/a", then finds no further slash,
  // so the prefix is the whole path and the loop ends. An existing name passes even when it is a
  // file, which is why the type is checked afterwards.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string prefix = folder.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      error = prefix + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = folder + ": not a folder";
    return false;
  }
  // Creating a file takes both write and search permission on the folder, and one that already
  // existed may lack either.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = folder + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool isRegularFile(const std::string& path, struct stat& info) {
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The settings files at `candidates` that exist and are not `path` (by name
// or, through links, by file), each once.
std::vector<std::string> otherStores(const std::string& path,
                                     const std::vector<std::string>& candidates) {
  struct stat chosen {};
  const bool chosenExists = isRegularFile(path, chosen);
  std::vector<std::string> found;
  std::vector<std::pair<dev_t, ino_t>> seen;
  if (chosenExists) seen.emplace_back(chosen.st_dev, chosen.st_ino);
  for (const std::string& candidate : candidates) {
    struct stat info {};
    if (candidate == path || !isRegularFile(candidate, info)) continue;
    const std::pair<dev_t, ino_t> id(info.st_dev, info.st_ino);
    // Device and inode identify a file whatever its name. If XDG_DATA_HOME points to
    // ~/.local/share, two candidates lead to the same file and the second is skipped.
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    found.push_back(candidate);
  }
  return found;
}

}  // namespace

SettingsLocation settingsLocation(std::string_view appName) {
  if (!isPlainFolderName(appName)) {
    engine::logWarning("settings: app name is not a plain folder name; using ./%s", kFallbackPath);
    return {kFallbackPath, {}};
  }
  const std::optional<std::string> stateBases[] = {absolutePathFromEnvironment("XDG_STATE_HOME"),
                                                   underHome("/.local/state")};
  const std::optional<std::string> dataBases[] = {absolutePathFromEnvironment("XDG_DATA_HOME"),
                                                  underHome("/.local/share")};
  std::vector<std::string> candidates;
  for (const auto* base : {&stateBases[0], &stateBases[1], &dataBases[0], &dataBases[1]}) {
    if (*base) candidates.push_back(appFolder(**base, appName) + "/settings");
  }

  SettingsLocation location{kFallbackPath, {}};
  bool found = false;
  // Stops at the first usable folder, so the one under HOME is not created when XDG_STATE_HOME
  // works.
  for (const auto& base : stateBases) {
    if (!base) continue;
    const std::string folder = appFolder(*base, appName);
    std::string error;
    if (makeFolders(folder, error)) {
      location.path = folder + "/settings";
      found = true;
      break;
    }
    engine::logWarning("settings: cannot use state folder (%s)", error.c_str());
  }
  if (!found) {
    engine::logWarning("settings: no usable XDG_STATE_HOME or HOME folder; using ./%s",
                       kFallbackPath);
  }
  // Runs for the fallback path too, so a file that exists in a folder refused above is still
  // listed.
  location.earlier = otherStores(location.path, candidates);
  return location;
}

// Not a plain lookup: it creates folders and logs just as settingsLocation does, and discards the
// `earlier` list.
std::string defaultSettingsPath(std::string_view appName) { return settingsLocation(appName).path; }

}  // namespace engine::storage
