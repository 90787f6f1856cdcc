// Screen changes where a screen's files arrive while the game runs (the web
// page's later bundles): the change waits, the running screen going on, and
// is made at the first frame after the files are in; elsewhere it is made
// at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen_catalog.h"
#include "engine/core/director.h"
#include "engine/runtime/asset_arrival.h"
#include "engine/runtime/runtime.h"
#include "shell/screen_catalog.h"
#include "tests/support/test_runtime.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Stands in for the loader: a screen's files "arrive" when a test adds its name to the ready list,
// and requests to hurry are kept in the order they came.
class FakeArrival final : public engine::runtime::AssetArrival {
 public:
  std::vector<std::string> ready;
  std::vector<std::string> hurried;
  bool screenReady(std::string_view screen) override {
    for (const std::string& name : ready) {
      if (name == screen) return true;
    }
    return false;
  }
  void hurry(std::string_view screen) override { hurried.emplace_back(screen); }
};

class ScenesShown final : public engine::DirectorObserver {
 public:
  std::vector<std::string> names;
  void sceneShown(const engine::Scene& scene) override { names.push_back(scene.getName()); }
};

// The two fakes are declared before the runtime, so they exist when its setup takes their
// addresses and are destroyed after it.
struct ScreenArrival : ::testing::Test {
  FakeArrival arrival;
  ScenesShown shown;
  testing_support::TestRuntime runtime{[this](engine::runtime::Services& services) {
    services.arrival = &arrival;
    services.observer = &shown;
  }};

  ScreenArrival() { app::installScreenCatalog(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine::runtime::frame(kFrame);
  }
};

TEST_F(ScreenArrival, AChangeWaitsForItsScreensFilesAndHurriesThem) {
  arrival.ready = {"SplashScreen"};
  shell::changeToScreen("SplashScreen");
  // Shown without running a frame, since its files were ready when the change was asked for.
  ASSERT_EQ(shown.names, std::vector<std::string>{"SplashScreen"});

  shell::changeToScreen("Main_screen", engine::TransitionKind::kFadeBlack, 1);
  frames(30);
  EXPECT_EQ(shown.names, std::vector<std::string>{"SplashScreen"});
  EXPECT_FALSE(engine::Director::instance().isInTransition());
  // A single entry after 30 frames: the request is made once for the waiting change, not again on
  // each frame, and never for SplashScreen, which was ready.
  EXPECT_EQ(arrival.hurried, std::vector<std::string>{"Main_screen"});

  arrival.ready.push_back("Main_screen");
  frames(1);
  EXPECT_TRUE(engine::Director::instance().isInTransition()) << "made at the next frame";
  // The fade lasts 1 second, which is 60 frames of kFrame; 61 more leave a little room for
  // rounding.
  frames(61);
  EXPECT_EQ(shown.names, (std::vector<std::string>{"SplashScreen", "Main_screen"}));
  // Another second of frames would show the screen again if the waiting change had not been
  // cleared.
  frames(60);
  EXPECT_EQ(shown.names.size(), 2u) << "made once";
}

TEST_F(ScreenArrival, ALaterChangeReplacesOneStillWaiting) {
  arrival.ready = {"SplashScreen"};
  shell::changeToScreen("SplashScreen");
  shell::changeToScreen("Level_screen");
  frames(5);
  arrival.ready.push_back("Main_screen");
  shell::changeToScreen("Main_screen");
  // Level_screen's files come in after Main_screen has taken its place, so a request still held
  // would be carried out in the next five frames and add a third name.
  arrival.ready.push_back("Level_screen");
  frames(5);
  EXPECT_EQ(shown.names, (std::vector<std::string>{"SplashScreen", "Main_screen"}));
}

// Builds its own runtime because the fixture would install an arrival service; here that service
// is left unset, and both changes must show without a single frame.
TEST(ScreenArrivalNone, WithoutArrivalEveryChangeIsMadeAtOnce) {
  ScenesShown shown;
  testing_support::TestRuntime runtime{
      [&shown](engine::runtime::Services& services) { services.observer = &shown; }};
  app::installScreenCatalog();
  shell::changeToScreen("SplashScreen");
  shell::changeToScreen("Main_screen");
  EXPECT_EQ(shown.names, (std::vector<std::string>{"SplashScreen", "Main_screen"}));
}

}  // namespace
