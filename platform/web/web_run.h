// Runs an application in the browser (Emscripten): a WebGL 1 context on the
// page's canvas, Web Audio, localStorage, html5 events, the browser's dialogs
// and tabs, no ads; starts the runtime on them, launches the application and hands its frames to
// the browser's animation loop. The page calls this once its assets are in the virtual file system
// and a tap has unlocked sound.
#pragma once

#include <string>

#include "engine/core/application.h"

namespace engine::host {
class HostBridge;
}

namespace platform::web {

struct WebOptions {
  std::string canvas = "#canvas";                    // CSS selector of the page's canvas
  std::string assetsFolder = "/assets";              // in the virtual file system
  std::string assetsUrl = "assets/";                 // the same files by address, for sounds
                                                     // and documents
  std::string settingsItem = "brightpath-settings";  // the localStorage item
  std::string historyItem = "brightpath-history";    // the record of play's item
  // The host app's methods the game calls; null: none (owned by the caller,
  // alive while the page is).
  engine::host::HostBridge* hostApp = nullptr;
};

// Makes the WebGL context on the page's canvas, sized to it, and the GL
// device with its shaders, for start() to take: the page calls it while the
// start screen waits for the tap. False, with a log line and the page told,
// when the browser cannot give a usable context.
bool prepareGraphics(const engine::SurfaceAttributes& wanted, const WebOptions& options);

// The first half of prepareGraphics alone, the context (the page calls each
// in a task of its own, so that neither holds the page long).
bool prepareContext(const engine::SurfaceAttributes& wanted, const WebOptions& options);

// Returns at once, the loop running; false (with a log line, and the page
// told) when the browser cannot give a usable WebGL context. A page cannot
// close itself: when the director is asked to quit, the loop ends, the
// settings are flushed, sound stops and the page shows its goodbye screen.
bool start(engine::Application& app, const WebOptions& options);

}  // namespace platform::web
