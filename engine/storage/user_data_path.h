// Where the desktop settings file lives: the user's data folder as the XDG
// base directory rules define it.
#pragma once

#include <string>
#include <string_view>

namespace engine::storage {

// `$XDG_DATA_HOME/<appName>/settings`, or `$HOME/.local/share/<appName>/settings`
// when XDG_DATA_HOME is unset, empty or relative. Creates the missing folders
// with mode 0700. When neither variable gives a usable folder, or `appName`
// is not a plain folder name, logs why and returns "settings" in the current
// folder.
std::string defaultSettingsPath(std::string_view appName);

}  // namespace engine::storage
