// Runs an application in a desktop window (SDL2, OpenGL ES 2, SDL2_mixer):
// installs the view, renderer, audio, settings store and clock in the
// director, launches the application and runs the main loop until the
// window closes. Returns the process exit code; a machine without GL ES 2
// support gets a clear message and a non-zero code.
#pragma once

#include <string>

#include "engine/core/application.h"

namespace platform::desktop {

struct DesktopOptions {
  int windowWidth = 1024;  // window points
  int windowHeight = 768;
  std::string assetsFolder = "assets";
  // Empty: the XDG default for "brightpath".
  std::string settingsPath;
};

int run(engine::Application& app, const DesktopOptions& options);

}  // namespace platform::desktop
