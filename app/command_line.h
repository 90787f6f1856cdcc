// The executable's options (the window's, and the headless runner's
// interface; see README).
#pragma once

#include <string>

#include "app/app_delegate.h"
#include "platform/headless/runner.h"

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool verbose = false;     // every log line on standard error, not only warnings and errors
  bool fullscreen = false;  // the window starts in full screen
  platform::headless::HeadlessOptions run;  // store, assets, window, ... used by both modes
  AppDelegate::StartScreen start;
  // The more-apps page (http:// or https://); empty: none.
  std::string moreAppsUrl;
  long monkeyEvents = 0;  // > 0: after the script, that many random events (--monkey)
};

// Parses argv. On a bad option returns false with a message naming it.
bool parseCommandLine(int argc, char** argv, Options& options, std::string& error);
// The --help text: the options grouped by use, the keys, where progress is kept.
const char* usage();
// "brightpath VERSION" for --version.
const char* versionLine();

}  // namespace app
