// The game in the browser. The page calls main once its assets are loaded
// and a tap has unlocked sound, with the options its address asked for
// (--screen, --letter, --level) and the more-apps address of its
// config.json (--more-apps-url); main starts the game and returns, leaving
// the frames to the browser.
#include <string>

#include "app/app_delegate.h"
#include "app/command_line.h"
#include "engine/core/log.h"
#include "host/brightpath_activity.h"
#include "platform/web/web_run.h"

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::parseCommandLine(argc, argv, options, error)) {
    // The page passes the more-apps address first, so a bad address
    // option from the page's address leaves it set.
    engine::log("brightpath: %s; starting from the beginning", error.c_str());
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
