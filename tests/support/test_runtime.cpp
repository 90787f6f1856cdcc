#include "tests/support/test_runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

void TestRuntime::install(const std::function<void(engine::runtime::Services&)>& adjust) {
  engine::runtime::Services services;
  services.view = std::make_unique<engine::View>("test", engine::Size{1024, 768});
  services.assetsRoot = BRIGHTPATH_ASSET_DIR;
  services.drawsNothing = true;
  // The table borrows these members, so the fixture must outlive its use.
  services.audio = &audio;
  services.settings = &settings;
  services.clock = &clock;
  services.ads = &ads;
  services.hostBridge = &hostBridge;
  services.systemUi = &systemUi;
  // Runs after the defaults, so the test's entries win.
  if (adjust) adjust(services);
  std::string error;
  ASSERT_TRUE(engine::runtime::install(std::move(services), &error)) << error;
}

}  // namespace testing_support
