// The game in the browser. The page calls main once its assets are loaded
// and a tap has unlocked sound, with the options its address asked for
// (--screen, --letter, --level); main starts the game and returns, leaving
// the frames to the browser.
#include <string>

#include "app/command_line.h"
#include "engine/core/log.h"
#include "platform/web/web_run.h"
#include "shell/app_delegate.h"

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::parseCommandLine(argc, argv, options, error)) {
    engine::log("brightpath: %s; starting from the beginning", error.c_str());
    options = {};
  }
  static AppDelegate delegate(options.start);
  return platform::web::start(delegate, {}) ? 0 : 1;
}
