// Joins the executable's options to the desktop platform: the window run,
// and the off-screen surface the headless runner takes screenshots with.
#pragma once

#include "app/app_delegate.h"
#include "app/command_line.h"
#include "platform/headless/runner.h"

namespace app {

int runDesktop(AppDelegate& delegate, const Options& options);
platform::headless::OffscreenFactory offscreenFactory();

}  // namespace app
