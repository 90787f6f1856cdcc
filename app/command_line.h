// The executable's options (the headless runner's interface; see README).
#pragma once

#include <string>

#include "app/app_delegate.h"
#include "platform/headless/runner.h"

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  platform::headless::HeadlessOptions run;  // store, assets, window, ... used by both modes
  AppDelegate::StartScreen start;
  // The more-apps page (http:// or https://); empty: none.
  std::string moreAppsUrl;
  long monkeyEvents = 0;  // > 0: after the script, that many random events (--monkey)
};

// Parses argv. On a bad option returns false with a message naming it.
bool parseCommandLine(int argc, char** argv, Options& options, std::string& error);
const char* usage();

}  // namespace app
