// Opening a document for the player on the desktop: a copy goes into the
// user's documents folder (the XDG user-dirs rules), and the system's viewer
// is started on it with xdg-open, directly (an argument vector, no shell).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The user's documents folder: XDG_DOCUMENTS_DIR from the environment, else
// the one $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs) names,
// "$HOME/..." expanded, else $HOME/Documents when it is a folder, else $HOME.
// Only absolute paths count; empty when none is found.
std::string documentsFolder();

// `name` as one plain file name: every character other than letters, digits,
// '-', '_' and '.' becomes '_', and a leading '.' too, so it can neither
// leave the folder nor hide in it. "document" when nothing is left.
std::string safeFileName(std::string_view name);

// Copies `source` into `folder` as `name` (made safe), through a temporary
// file renamed into place, so a reader never sees half a copy. The path of
// the copy, or empty with `error` set. An existing copy of the same name is
// replaced; anything there that is not a regular file is left alone.
std::string saveCopy(const std::string& source, const std::string& folder, std::string_view name,
                     std::string& error);

// Starts `argv[0]` (looked up on PATH) with `argv`, without a shell, and
// does not wait for it: the program runs on in its own session. False with
// `error` set when it cannot be started.
bool startDetached(const std::vector<std::string>& argv, std::string& error);

// The whole step: the copy into the documents folder (made first when it
// does not exist), then xdg-open on it. Logs where the copy went, and what
// went wrong and false when either step fails.
bool openDocumentCopy(const std::string& source, std::string_view name);

}  // namespace platform::desktop
