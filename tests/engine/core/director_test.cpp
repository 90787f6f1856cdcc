/*
 * Runs the director through fixed frames of 1/60 s and checks on which frame scenes, transitions
 * and the input switch change, and in what order. The fixture builds the singleton anew before a
 * test, hooks its recorder to it and destroys it afterwards. A test starts a scene, asks for
 * changes, and lets frames() raise the recorder's counter and run one main loop per step. The log
 * of "<frame> <event>" strings is then compared whole, so a missing, extra or misplaced event
 * fails. Raw scene pointers taken before a move stay usable just as long as the director keeps the
 * scene.
 */
#include "engine/core/director.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/actions.h"

namespace {

using engine::Director;
using engine::Scene;
using engine::TransitionKind;

// Records what a trace would: scene changes and the input switch.
struct Recorder : engine::DirectorObserver {
  std::vector<std::string> events;
  // Frames begun so far: 0 before the first main loop, then the number of the loop that is running
  // or ended last. A change asked for after frames(2) is therefore logged as 2.
  int frame = 0;
  void sceneShown(const Scene& scene) override {
    events.push_back(std::to_string(frame) + " scene " + scene.getName());
  }
  void transitionStarted(TransitionKind kind, float) override {
    events.push_back(std::to_string(frame) + " transition " +
                     std::string(engine::transitionName(kind)));
  }
  void inputSwitched(bool enabled) override {
    events.push_back(std::to_string(frame) + (enabled ? " input on" : " input off"));
  }
};

std::unique_ptr<Scene> named(const char* name) {
  auto scene = Scene::create();
  scene->setName(name);
  return scene;
}

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::reset();
    // The director gets the address of a fixture member, so TearDown destroys the director while
    // the recorder still exists.
    Director::instance().setObserver(&recorder);
  }
  void TearDown() override { Director::destroy(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Raised before the loop, so what happens inside the first loop is logged as frame 1.
      ++recorder.frame;
      Director::instance().mainLoop(1.0f / 60);
    }
  }
  Recorder recorder;
};

TEST_F(DirectorTest, ADirectChangeShowsTheSceneAtOnce) {
  Director::instance().runWithScene(named("A"));
  frames(2);
  Director::instance().replaceScene(named("B"));
  // Both changes happen inside the calls themselves: B carries frame 2 with no third frame run.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"0 scene A", "2 scene B"}));
  EXPECT_EQ(Director::instance().getRunningScene()->getName(), "B");
}

TEST_F(DirectorTest, ATransitionSwitchesInputOffAndOnAtItsEndWhateverItWasBefore) {
  Director& director = Director::instance();
  director.runWithScene(named("A"));
  director.setInputEnabled(false);  // as a navigation tap does
  director.replaceScene(named("B"), TransitionKind::kFlipY, 0.5f);
  EXPECT_TRUE(director.isInTransition());
  // Half a second is 30 frames, so after 29 the flip still runs and input is still off; the 30th
  // ends it.
  frames(29);
  EXPECT_FALSE(director.isInputEnabled());
  frames(1);
  EXPECT_TRUE(director.isInputEnabled());
  // The second "input off" shows that the transition switches input off even when it is off
  // already. At the end input comes on before the new scene is shown.
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"0 scene A", "0 input off", "0 transition flip_y",
                                      "0 input off", "30 input on", "30 scene B"}));
}

// A change asked for during a transition waits for it to finish.
TEST_F(DirectorTest, AChangeDuringATransitionIsHeldUntilItEnds) {
  Director& director = Director::instance();
  director.runWithScene(named("A"));
  director.replaceScene(named("B"), TransitionKind::kSlideInR, 1);
  frames(10);
  // Both requests arrive on frame 10 and are held in order, the later not replacing the earlier.
  // B's slide ends on frame 60 and C's fade starts on that same frame; 30 frames later C is shown,
  // and D, which has no transition, follows at once on frame 90.
  director.replaceScene(named("C"), TransitionKind::kFadeBlack, 0.5f);
  director.replaceScene(named("D"));
  frames(120);
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"0 scene A", "0 transition slide_in_r", "0 input off",
                                      "60 input on", "60 scene B", "60 transition fade",
                                      "60 input off", "90 input on", "90 scene C", "90 scene D"}));
  EXPECT_TRUE(director.isInputEnabled());
}

TEST_F(DirectorTest, TheIncomingSceneRunsFromTheStartAndTheOutgoingUntilTheEnd) {
  Director& director = Director::instance();
  auto a = named("A");
  // Taken before the move, which leaves the unique_ptr empty. The outgoing pointer is last used on
  // frame 59, while the transition still holds that scene.
  Scene* outgoing = a.get();
  director.runWithScene(std::move(a));
  auto b = named("B");
  Scene* incoming = b.get();
  director.replaceScene(std::move(b), TransitionKind::kFlipX, 1);
  EXPECT_TRUE(incoming->isRunning());
  EXPECT_TRUE(outgoing->isRunning());
  frames(59);
  EXPECT_TRUE(outgoing->isRunning());
  frames(1);
  EXPECT_EQ(director.getRunningScene(), incoming);
}

// A call-back that starts a transition runs at the end of its frame's time
// step, so the transition takes its whole length from there.
TEST_F(DirectorTest, ATransitionStartedByACallBackLastsItsWholeLength) {
  Director& director = Director::instance();
  auto a = named("A");
  // The timer fires on frame 30 and the fade takes 60 frames from there, ending on 90. Were the
  // rest of frame 30 counted as well, it would end on 89.
  a->scheduleOnce(
      [](float) { Director::instance().replaceScene(named("B"), TransitionKind::kFadeBlack, 1); },
      0.5f);
  director.runWithScene(std::move(a));
  frames(150);
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"0 scene A", "30 transition fade", "30 input off",
                                      "90 input on", "90 scene B"}));
}

// However a scene comes to run (built between frames, as a touch or a key
// builds it; in an action's call-back; in a timer's call-back; held until a
// transition ends), its 1 s timer and its 1 s action both end on the 60th
// frame after the frame it starts running in.
TEST_F(DirectorTest, AScenesTimersAndActionsCountFromTheFrameAfterItStarts) {
  using Build = std::function<void()>;
  // One way of bringing a scene in: how build() gets called, and whether the new scene then comes
  // through a transition or directly.
  struct Way {
    const char* name;
    bool throughTransition;
    std::function<void(const Build&)> arrange;  // brings about build()
  };
  const auto runningScene = [] { return Director::instance().getRunningScene(); };
  const Way ways[] = {
      {"between frames", true,
       [&](const Build& build) {
         frames(10);
         build();
       }},
      {"between frames, plainly", false,
       [&](const Build& build) {
         frames(10);
         build();
       }},
      {"in an action's call-back", true,
       [&](const Build& build) {
         runningScene()->runAction(
             engine::actions::Sequence::create(engine::actions::DelayTime::create(10.0f / 60),
                                               engine::actions::CallFunc::create(build)));
       }},
      {"in a timer's call-back", true,
       [&](const Build& build) {
         // The timer's lambda copies build, because arrange() returns long before the timer fires
         // and the function object it was passed is gone by then.
         runningScene()->scheduleOnce([build](float) { build(); }, 10.0f / 60);
       }},
      {"in a timer's call-back, plainly", false,
       [&](const Build& build) {
         runningScene()->scheduleOnce([build](float) { build(); }, 10.0f / 60);
       }},
      {"held until a transition ends", true,
       [&](const Build& build) {
         // The fade to "Between" lasts 30 frames, so the change asked for on frame 5 has to wait
         // until frame 30.
         Director::instance().replaceScene(named("Between"), TransitionKind::kFadeBlack, 0.5f);
         frames(5);
         build();
       }},
  };
  // A scene that notes the frame it starts running in.
  struct Probe : Scene {
    std::function<void()> entered;
    void onEnter() override {
      // The base class goes first, so the scene has been started when the frame is noted. The
      // entered function must be set before the scene runs, since calling an empty std::function
      // throws.
      Scene::onEnter();
      entered();
    }
  };
  for (const Way& way : ways) {
    Director::reset();
    // Puts the frame counter back to 0 and empties the log; the recorder keeps its address.
    recorder = Recorder{};
    Director::instance().setObserver(&recorder);
    Director::instance().runWithScene(named("A"));
    // -1 stands for "has not happened". The lambdas write to these by reference, so they must
    // outlive the frames run below.
    int enteredAt = -1, timerAt = -1, actionAt = -1;
    way.arrange([&] {
      auto probe = std::make_unique<Probe>();
      probe->entered = [&] { enteredAt = recorder.frame; };
      // Timer and action are set before the scene runs; their second must not begin until it has
      // entered.
      probe->scheduleOnce([&](float) { timerAt = recorder.frame; }, 1);
      probe->runAction(engine::actions::Sequence::create(
          engine::actions::DelayTime::create(1),
          engine::actions::CallFunc::create([&] { actionAt = recorder.frame; })));
      if (way.throughTransition) {
        Director::instance().replaceScene(std::move(probe), TransitionKind::kFlipX, 0.5f);
      } else {
        Director::instance().replaceScene(std::move(probe));
      }
    });
    // Enough for the latest case: entry on frame 30 puts both ends on frame 90.
    frames(120);
    ASSERT_GE(enteredAt, 0) << way.name;
    EXPECT_EQ(timerAt, enteredAt + 60) << way.name;
    EXPECT_EQ(actionAt, enteredAt + 60) << way.name;
  }
}

TEST_F(DirectorTest, PauseStopsTimeButNotTheFrame) {
  Director& director = Director::instance();
  auto scene = named("A");
  int fired = 0;
  scene->scheduleOnce([&](float) { ++fired; }, 0.1f);
  director.runWithScene(std::move(scene));
  director.pause();
  frames(60);
  EXPECT_EQ(fired, 0);
  director.resume();
  // Six frames make up exactly the 0.1 s of the timer. The 60 paused frames thus neither fired it
  // nor counted towards it, and no time is made up on resuming.
  frames(6);
  EXPECT_EQ(fired, 1);
}

TEST_F(DirectorTest, WindowPointsConvertToDesignUnitsWithExactFit) {
  Director& director = Director::instance();
  // The window is twice as wide as the design and equally high, so x halves and y keeps its scale
  // but is flipped: window (1024, 0), on the top edge, becomes world (512, 768). The way back
  // gives the same window point.
  director.setOpenGLView(std::make_unique<engine::View>("test", engine::Size{2048, 768}));
  director.getOpenGLView()->setDesignResolutionSize(1024, 768);
  const engine::Vec2 world = director.convertToGL({1024, 0});
  EXPECT_FLOAT_EQ(world.x, 512);
  EXPECT_FLOAT_EQ(world.y, 768);
  EXPECT_EQ(director.getWinSize(), (engine::Size{1024, 768}));
  const engine::Vec2 window = director.getOpenGLView()->worldToWindow({512, 768});
  EXPECT_FLOAT_EQ(window.x, 1024);
  EXPECT_FLOAT_EQ(window.y, 0);
}

}  // namespace
