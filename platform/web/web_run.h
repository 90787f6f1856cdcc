// Runs an application in the browser (Emscripten): a WebGL 1 context on the
// page's canvas, Web Audio, localStorage, html5 events; installs them in the
// director, launches the application and hands its frames to the browser's
// animation loop. The page calls this once its assets are in the virtual
// file system and a tap has unlocked sound.
#pragma once

#include <string>

#include "engine/core/application.h"

namespace platform::web {

struct WebOptions {
  std::string canvas = "#canvas";                    // CSS selector of the page's canvas
  std::string assetsFolder = "/assets";              // in the virtual file system
  std::string assetsUrl = "assets/";                 // the same files by address, for sounds
  std::string settingsItem = "brightpath-settings";  // the localStorage item
};

// Returns at once, the loop running; false (with a log line, and the page
// told) when the browser cannot give a usable WebGL context.
bool start(engine::Application& app, const WebOptions& options);

// Ends the loop and silences the game; the page shows its goodbye screen.
void stop();

}  // namespace platform::web
