// Runs an application in a desktop window (SDL2, OpenGL ES 2, SDL2_mixer):
// makes the view, renderer, audio device, settings store, clock, system UI,
// ad service (none: the desktop shows no ads) and host bridge, starts the
// runtime on them and runs the main loop until the window closes or the
// director is asked to quit. Returns the process exit code (0 for
// either end); a machine without GL ES 2 support gets a clear message and
// a non-zero code.
#pragma once

#include <string>

#include "engine/core/application.h"

namespace engine::host {
class HostBridge;
}

namespace platform::desktop {

struct DesktopOptions {
  int windowWidth = 1024;  // window points
  int windowHeight = 768;
  std::string assetsFolder = "assets";
  // Empty: the XDG default for "brightpath".
  std::string settingsPath;
  // The host app's classes the bridge reaches; null: none. Not owned.
  engine::host::HostBridge* hostApp = nullptr;
};

int run(engine::Application& app, const DesktopOptions& options);

}  // namespace platform::desktop
