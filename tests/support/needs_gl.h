// For tests that need a GL ES 2 context: without one they are skipped on a
// developer's machine, but fail in CI (CI=true), whose machine has Mesa
// (tools/install-deps.sh), so that a broken GL set-up is never taken for a
// pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testing_support {

inline bool runsInCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

}  // namespace testing_support

// Use where the test finds it has no GL context; `reason` says why.
#define SKIP_WITHOUT_GL_UNLESS_CI(reason)                                          \
  do {                                                                             \
    if (testing_support::runsInCi()) FAIL() << "no GL ES 2 context: " << (reason); \
    GTEST_SKIP() << "no GL ES 2 context: " << (reason);                            \
  } while (0)
