// Runs an application in a desktop window (SDL2, OpenGL ES 2, SDL2_mixer):
// makes the view, renderer, audio device, settings store, clock, system UI,
// ad service (none: the desktop shows no ads) and host bridge, starts the
// runtime on them and runs the main loop until the window closes, the
// session ends, a quit signal (SIGTERM, SIGINT, SIGHUP) arrives or the
// director is asked to quit; every end saves the settings store. Frames are
// paced by their measured time; a hidden window draws nothing and sleeps.
// Returns the process exit code (0 for any of those ends). No display (SDL
// fell back to its off-screen driver unasked) or no GL ES 2 support gets
// one clear line on standard error and code 1.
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
  bool fullscreen = false;  // start in full screen (F11 leaves it)
  std::string assetsFolder = "assets";
  // Empty: the XDG default for "brightpath".
  std::string settingsPath;
  // The host app's classes the bridge reaches; null: none. Not owned.
  engine::host::HostBridge* hostApp = nullptr;
};

int run(engine::Application& app, const DesktopOptions& options);

}  // namespace platform::desktop
