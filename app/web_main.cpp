// The game in the browser. The page calls main once its assets are loaded
// and a tap has unlocked sound, with the options its address asked for
// (--screen, --letter, --level) and the more-apps address of its
// config.json (--more-apps-url); main starts the game and returns, leaving
// the frames to the browser. Before that, while the start screen waits for
// the tap, the page calls brightpath_web_prepare_context and
// brightpath_web_prepare so that the tap finds the
// WebGL context made and the shaders compiled.
#include <emscripten/emscripten.h>

#include <string>

#include "app/app_delegate.h"
#include "app/command_line.h"
#include "engine/core/log.h"
#include "host/brightpath_activity.h"
#include "platform/web/web_run.h"

// 1 when the graphics are ready; 0 when the browser cannot give them (the
// page is told why). The page calls it once the code is in, after
// brightpath_web_prepare_context, which makes the WebGL context alone.
extern "C" EMSCRIPTEN_KEEPALIVE int brightpath_web_prepare() {
  const AppDelegate delegate;
  return platform::web::prepareGraphics(delegate.surfaceAttributes(), {}) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int brightpath_web_prepare_context() {
  const AppDelegate delegate;
  return platform::web::prepareContext(delegate.surfaceAttributes(), {}) ? 1 : 0;
}

int main(int argc, char** argv) {
  // The browser's console is a developer's: every line goes there.
  engine::setStderrLevel(engine::LogLevel::kDebug);
  app::Options options;
  std::string error;
  if (!app::parseCommandLine(argc, argv, options, error)) {
    // The page passes the more-apps address first, so a bad address
    // option from the page's address leaves it set.
    engine::logWarning("brightpath: %s; starting from the beginning", error.c_str());
    const std::string moreAppsUrl = options.moreAppsUrl;
    options = {};
    options.moreAppsUrl = moreAppsUrl;
  }
  // Both live as long as the page: main returns while the game runs on.
  static host::BrightpathActivity hostApp(options.moreAppsUrl);
  static AppDelegate delegate(options.start);
  platform::web::WebOptions web;
  web.hostApp = &hostApp;
  return platform::web::start(delegate, web) ? 0 : 1;
}
