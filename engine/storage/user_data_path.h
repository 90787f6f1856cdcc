// Where the desktop settings file lives: the user's state folder as the XDG
// base directory rules define it, kept apart from the data folder where a
// program installed with PREFIX=~/.local keeps its pictures and sounds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::storage {

struct SettingsLocation {
  std::string path;
  // Existing settings files of this program elsewhere, to take in: the data
  // folder earlier versions used, and the home folder's state folder where a
  // start found XDG_STATE_HOME unusable. Never `path` itself.
  std::vector<std::string> earlier;
};

// `$XDG_STATE_HOME/<appName>/settings`, or `$HOME/.local/state/<appName>/settings`
// when XDG_STATE_HOME is unset, empty, relative or not a folder this user can
// write. Creates the missing folders with mode 0700. When neither gives a
// usable folder, or `appName` is not a plain folder name, logs why and uses
// "settings" in the current folder.
SettingsLocation settingsLocation(std::string_view appName);

// settingsLocation(appName).path.
std::string defaultSettingsPath(std::string_view appName);

}  // namespace engine::storage
