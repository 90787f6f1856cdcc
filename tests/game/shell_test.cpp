// Start-up, the life cycle and the screen scaffold, through the headless
// runner in this process with a small screen of the test's own.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/screen_catalog.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "shell/activities.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/screen.h"
#include "shell/screen_catalog.h"
#include "tests/support/in_process_run.h"

namespace {

using testing_support::JsonValue;
using testing_support::runInProcess;
using testing_support::RunResult;

void resetLayoutGlobals() {
  isIphone5 = false;
  I5_Width = 0;
  I5_Height = 0;
  Win_SizeX = Win_SizeY = 0;
}

// A screen on the scaffold: a button that leaves with the input lock, and
// a back key with the busy check and the 1 s lock on its guard node.
class TestScreen : public shell::Screen {
 public:
  static std::unique_ptr<engine::Scene> createScene() {
    return shell::createScreenScene<TestScreen>("TestScreen");
  }
  static std::unique_ptr<TestScreen> create() { return shell::createScreen<TestScreen>(); }
  static inline engine::Size seenWinSize;
  static inline float seenUnits[2];

  bool init() override {
    if (!Layer::init()) return false;
    seenWinSize = engine::Director::instance().getWinSize();
    seenUnits[0] = POSITION_X();
    seenUnits[1] = POSITION_Y();
    auto button = engine::render::Sprite::create("common_next.png");
    button->setPosition(500, 300);
    guard = addChild(std::move(button));
    registerListeners();
    return true;
  }
  bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event) override {
    Screen::onTouchBegan(touch, event);
    if (guard->getBoundingBox().containsPoint(touchPoint)) {
      shell::switchOffInput();
      engine::Director::instance().replaceScene(createScene(), engine::TransitionKind::kSlideInR,
                                                1);
    }
    return true;
  }
  void onKeyReleased(engine::input::KeyCode key, engine::input::Event*) override {
    if (key != engine::input::kKeyBack || shell::isBusy(guard)) return;
    engine::Director::instance().replaceScene(createScene(), engine::TransitionKind::kFlipX, 0.5f);
    shell::lockFor(guard, 1);
  }

 private:
  engine::render::Sprite* guard = nullptr;
};

AppDelegate::StartScreen testScreen() {
  AppDelegate::StartScreen start;
  start.createScene = &TestScreen::createScene;
  return start;
}

RunResult runTestScreen(const std::string& script, engine::Size window = {1024, 768}) {
  platform::headless::HeadlessOptions options;
  options.window = window;
  return runInProcess(script, testScreen(), options);
}

// The activities' table agrees with the screen catalogue: each activity's
// screen carries its level, and the next controls lead through all of them
// to the level map.
TEST(Activities, TheTableIsTheCataloguesOrderAndEndsOnTheLevelMap) {
  app::installScreenCatalog();
  int level = 1;
  for (const shell::activities::Activity& activity : shell::activities::kInOrder) {
    EXPECT_EQ(activity.level, level);
    EXPECT_EQ(shell::activityLevel(activity.screen), level) << activity.screen;
    EXPECT_EQ(shell::activities::ofLevel(level), &activity);
    if (level > 1) {
      EXPECT_STREQ(shell::activities::screenAfter(level - 1), activity.screen);
    }
    ++level;
  }
  EXPECT_STREQ(shell::activities::screenAfter(shell::activities::kCount), "Level_screen");
  EXPECT_EQ(shell::activities::ofLevel(0), nullptr);
  EXPECT_EQ(shell::activities::ofLevel(shell::activities::kCount + 1), nullptr);
}

TEST(Launch, ChoosesTheDesignSizeAndWideScreenValuesByOrientation) {
  struct Case {
    engine::Size window;
    engine::Size frame;  // what the game is drawn in: the window, or a 4:3 band of it
  };
  // Windows narrower than 4:3 (upright, square) show the landscape design
  // whole in a band across their middle instead of a squeezed portrait one.
  const Case cases[] = {
      {{1024, 768}, {1024, 768}}, {{2560, 1080}, {2560, 1080}}, {{768, 1024}, {768, 576}},
      {{900, 900}, {900, 675}},   {{1000, 800}, {1000, 750}},
  };
  for (const Case& c : cases) {
    resetLayoutGlobals();
    const RunResult run = runTestScreen("", c.window);
    ASSERT_EQ(run.exitStatus, 0);
    EXPECT_EQ(TestScreen::seenWinSize, (engine::Size{1024, 768}))
        << c.window.width << "x" << c.window.height;
    EXPECT_EQ(TestScreen::seenUnits[0], 1.0f);
    EXPECT_EQ(TestScreen::seenUnits[1], 1.0f);
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 44);
    EXPECT_EQ(I5_Height, 0);
    EXPECT_EQ(Win_SizeX, c.frame.width);
    EXPECT_EQ(Win_SizeY, c.frame.height);
  }
}

std::vector<std::pair<std::string, double>> volumeOps(const RunResult& run) {
  std::vector<std::pair<std::string, double>> ops;
  for (const JsonValue* e : run.ofKind("audio")) {
    const std::string op = (*e)["op"].asString();
    if (op == "music_volume" || op == "effects_volume")
      ops.emplace_back(op, (*e)["value"].asNumber());
  }
  return ops;
}

TEST(LifeCycle, BackgroundSilencesAndForegroundRestoresByTheMusicSwitch) {
  using Ops = std::vector<std::pair<std::string, double>>;
  const Ops silenced = {{"effects_volume", 0}, {"music_volume", 0}};
  struct Case {
    bool musicOn;
    Ops afterForeground;
  };
  const Case cases[] = {
      {true, {{"effects_volume", 0.4}, {"music_volume", 0.2}}},
      {false, {{"effects_volume", 0.4}}},
  };
  for (const Case& c : cases) {
    isBG_Sound = c.musicOn;
    const RunResult run = runTestScreen("background\nwait 1\nforeground\n");
    Ops expected = silenced;
    expected.insert(expected.end(), c.afterForeground.begin(), c.afterForeground.end());
    auto ops = volumeOps(run);
    ASSERT_EQ(ops.size(), expected.size()) << "music on: " << c.musicOn;
    for (size_t i = 0; i < ops.size(); ++i) {
      EXPECT_EQ(ops[i].first, expected[i].first);
      EXPECT_NEAR(ops[i].second, expected[i].second, 1e-6);
    }
  }
  isBG_Sound = true;
}

// In the background time stands still: a transition started before it
// finishes only after its remaining time has run in the foreground.
TEST(LifeCycle, TheBackgroundPausesTimeOnScreen) {
  const RunResult run =
      runTestScreen("key back\nwait 0.2\nbackground\nwait 5\nforeground\nwait 0.5\n");
  const JsonValue* on = run.first(
      [](const JsonValue& e) { return e["ev"].asString() == "input" && e["enabled"].asBool(); });
  ASSERT_NE(on, nullptr);
  EXPECT_NEAR((*on)["t"].asNumber(), 5.5, 1e-6);
}

TEST(Scaffold, OnlyTheBackKeyActsAndASecondPressFindsTheScreenBusy) {
  const RunResult run = runTestScreen("key 5\nkey 7\nkey 66\nkey back\nkey back\nwait 2\n");
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "flip_x");
  EXPECT_EQ((*transitions[0])["t"].asNumber(), 0);
}

TEST(Scaffold, ATouchEndLogsTheLayerPositionRounded) {
  const RunResult run = runTestScreen("down 100 100\nup 512.4 383.6\n");
  const auto lines = run.logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Vec2(POSITION_X*512, POSITION_Y*384)"),
            lines.end());
}

// A navigation tap switches input off; the transition switches it off
// again and on at its end, although it was already off when it began.
TEST(Scaffold, InputStaysOffDuringTheTransitionAndReturnsAtItsEnd) {
  const RunResult run =
      runTestScreen("tap 500 300\nwait 0.5\ntap 100 100\nkey back\nwait 0.5\ntap 120 130\n");
  std::vector<std::pair<double, bool>> inputs;
  for (const JsonValue* e : run.ofKind("input")) {
    inputs.emplace_back((*e)["t"].asNumber(), (*e)["enabled"].asBool());
  }
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_FALSE(inputs[0].second);
  EXPECT_FALSE(inputs[1].second);
  EXPECT_TRUE(inputs[2].second);
  EXPECT_NEAR(inputs[2].first, 1.0, 1e-6);

  // Nothing reached a screen during the transition; the new screen hears
  // the tap after it.
  const auto lines = run.logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Vec2(POSITION_X*100, POSITION_Y*100)"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Vec2(POSITION_X*120, POSITION_Y*130)"), 1);
  EXPECT_EQ(run.ofKind("transition").size(), 1u);
}

}  // namespace
