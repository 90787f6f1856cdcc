// The input watch against the real director: input switched off is fine
// while a scene change is on its way, and a fault once it stays off longer
// than a transition plus one frame.
#include "platform/hardening/input_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "platform/headless/runner.h"

namespace {

using engine::Director;
using engine::TransitionKind;
using platform::hardening::InputWatch;
using platform::headless::kFrameSeconds;

std::unique_ptr<engine::Scene> named(const char* name) {
  auto scene = engine::Scene::create();
  scene->setName(name);
  return scene;
}

// Something the game does, then how many frames run after it.
struct Step {
  // Runs once, before the step's frames; input may be switched or a scene change asked for here.
  std::function<void()> act;
  int frames;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  bool faulty;
};

void inputOff() { Director::instance().setInputEnabled(false); }
void change(TransitionKind kind, float seconds) {
  Director::instance().replaceScene(named("B"), kind, seconds);
}

TEST(InputWatch, FaultsOnlyWhenInputStaysOffPastTheSceneChange) {
  // Durations below are in frames, 60 to the second. The grace is tested on both sides of its
  // edge: with input off and no change coming, 61 frames pass and 62 are a fault.
  const int second = 60;
  const Case cases[] = {
      {"a transition of 1 s", {{[] { change(TransitionKind::kFlipX, 1); }, 3 * second}}, false},
      {"two transitions back to back",
       {{[] {
           // Both changes are asked for in one step with no frame between them, so the second
           // arrives before the first has run at all.
           change(TransitionKind::kFadeBlack, 1);
           change(TransitionKind::kSlideInR, 1);
         },
         3 * second}},
       false},
      {"off with no change, back on within the grace",
       {{inputOff, second}, {[] { Director::instance().setInputEnabled(true); }, 5 * second}},
       false},
      {"off with no change for the grace and one frame", {{inputOff, second + 1}}, false},
      {"off with no change, one frame past the grace", {{inputOff, second + 2}}, true},
      {"off, then a change half a second later",
       {{inputOff, second / 2}, {[] { change(TransitionKind::kFlipY, 1); }, 3 * second}},
       false},
      {"off, and the change comes too late",
       {{inputOff, second + 5}, {[] { change(TransitionKind::kFlipY, 1); }, 3 * second}},
       true},
      {"off after a transition has ended",
       {{[] { change(TransitionKind::kFlipX, 1); }, 2 * second}, {inputOff, 2 * second}},
       true},
      {"time in the background does not count",
       {{[] {
           // Ten seconds pass while paused, then only 30 frames after the resume. That is well
           // under the grace, so a fault here would mean that paused frames were counted.
           inputOff();
           Director::instance().pause();
         },
         10 * second},
        {[] { Director::instance().resume(); }, second / 2}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Director::reset();
    Director::instance().runWithScene(named("A"));
    InputWatch watch;
    for (const Step& step : c.steps) {
      step.act();
      // The watch is told once after the step's action and again after each frame, so it sees
      // input go off before the first frame runs.
      watch.afterInput();
      for (int i = 0; i < step.frames; ++i) {
        Director::instance().mainLoop(float(kFrameSeconds));
        watch.afterFrame();
      }
    }
    // Read only after the last step, so a fault must outlast its cause: in the late-change case it
    // arises within the first 65 frames and has to be still there after the 180 that follow.
    EXPECT_EQ(!watch.fault().empty(), c.faulty) << watch.fault();
    Director::destroy();
  }
}

}  // namespace
