// Runs the headless runner inside the test process, for tests that need a
// screen of their own or globals set beforehand.
#pragma once

#include <string>

#include "app/app_delegate.h"
#include "platform/headless/runner.h"
#include "tests/support/headless_run.h"

namespace testing_support {

RunResult runInProcess(const std::string& script, AppDelegate::StartScreen start,
                       platform::headless::HeadlessOptions options = {});

}  // namespace testing_support
