// Every screen keeps its own clock from the frame it is built in, whichever
// way the child reached it: a tap, a key, the end of another screen's
// animation, another screen's timer. Each screen's first timed event comes
// exactly that long after the screen's creation, to the frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/activity_chain.h"
#include "tests/support/frame_script.h"
#include "tests/support/in_process_run.h"
#include "tests/support/trace_queries.h"

namespace {

using testing_support::effectsOf;
using testing_support::JsonValue;
using testing_support::kFrame;
using testing_support::RunResult;
using testing_support::timeOf;
using Start = AppDelegate::StartScreen;

// Trace times carry six significant digits; a frame is 17 ms.
constexpr double kToTheFrame = 2e-3;

RunResult run(const Start& start, const std::string& script) {
  return testing_support::runInProcess(script, start);
}

// When the screen's last arrival in the run began: its transition's start,
// or the moment it was shown for a change without one. -1 if it never came.
double createdAt(const RunResult& result, const std::string& screen) {
  double created = -1, lastChange = -1;
  bool changeWasTransition = false;
  for (const JsonValue& e : result.events) {
    const std::string ev = e["ev"].asString();
    if (ev == "transition") {
      lastChange = timeOf(&e);
      changeWasTransition = true;
    } else if (ev == "scene") {
      if (e["name"].asString() == screen) created = changeWasTransition ? lastChange : timeOf(&e);
      changeWasTransition = false;
    }
  }
  return created;
}

// The first event of a run, at or after `from`, that `matches`.
double firstAfter(const RunResult& result, double from,
                  const std::function<bool(const JsonValue&)>& matches) {
  for (const JsonValue& e : result.events) {
    if (timeOf(&e) >= from - 1e-9 && matches(e)) return timeOf(&e);
  }
  return -1;
}

// A screen's first timed event: `when` finds it in a run that reached the
// screen with `script`, given the screen's creation time.
struct TimedEvent {
  const char* what;
  double after;  // seconds after the creation
  std::function<double(const Start&, const std::string& script, const RunResult&, double created)>
      when;
};

TimedEvent effect(const char* file, double after) {
  return {file, after, [file](const Start&, const std::string&, const RunResult& r, double c) {
            return firstAfter(r, c, [file](const JsonValue& e) {
              return e["ev"].asString() == "audio" && e["op"].asString() == "effect" &&
                     e["file"].asString() == file;
            });
          }};
}

TimedEvent event(const char* what, const char* ev, const char* field, const char* value,
                 double after) {
  return {what, after, [=](const Start&, const std::string&, const RunResult& r, double c) {
            return firstAfter(r, c + kFrame / 2, [=](const JsonValue& e) {
              return e["ev"].asString() == ev && e[field].asString() == value;
            });
          }};
}

// The end of the touch gate: the moment the guard picture's delay is over,
// read from dumps around it in a second run of the same script.
TimedEvent gateOpens(const char* guardImage, double after) {
  return {guardImage, after,
          [=](const Start& start, const std::string& script, const RunResult&, double created) {
            testing_support::FrameScript probe;
            probe.then(script).at(created + after - 2 * kFrame);
            for (int i = 0; i < 4; ++i) probe.then("dump").wait(kFrame);
            const RunResult probed = run(start, probe.text());
            for (const JsonValue* dump : probed.ofKind("dump")) {
              const JsonValue* guard = testing_support::findNode(*dump, "image", guardImage);
              if (guard && (*guard)["actions"].asNumber() == 0) return timeOf(dump);
            }
            return -1.0;
          }};
}

std::vector<TimedEvent> firstEventsOf(const std::string& screen) {
  if (screen == "SplashScreenForLevel") {
    return {event("full-screen ad", "ads", "op", "show_fullscreen", 1),
            event("fade to the level map", "transition", "kind", "fade", 5)};
  }
  if (screen == "sublevel_screen") return {effect("entry effect.mp3", 0.9)};
  if (screen == "Main_screen") return {event("music", "audio", "op", "music", 0.5)};
  if (screen == "Level_screen") return {gateOpens("ls_bg.png", 2.5)};
  if (screen == "phase_1_tracing") return {gateOpens("p1_bg.png", 1)};
  if (screen == "phase_2_words") return {effect("Tool Entry & Exit 1.mp3", 1.1)};
  if (screen == "Phase_3_findLetter") return {effect("Tool Entry & Exit 1.mp3", 0.25)};
  if (screen == "phase_4_guess_objects") return {effect("Tool Entry & Exit 1.mp3", 1)};
  return {};
}

struct Way {
  std::string name;
  Start start;
  std::string script;  // reaches the screen
  std::string screen;
};

// Letter 1's middle in the picker, once the letters have popped in.
std::string tapLetterOne() {
  const RunResult shown = run({"sublevel_screen", 0, 1, {}}, "wait 4.1\ndump\n");
  const JsonValue* letter =
      shown.lastDump() ? testing_support::findNode(*shown.lastDump(), "image", "Subls_alpha_1.png")
                       : nullptr;
  if (!letter) return "# no letter 1\n";
  const JsonValue& box = (*letter)["world_box"];
  return "tap " + std::to_string(box[0].asNumber() + box[2].asNumber() / 2) + " " +
         std::to_string(box[1].asNumber() + box[3].asNumber() / 2) + "\n";
}

// Letter 1 from tracing to guess the object by the next controls, and on to
// the level map: the stages' plays, each followed by its next control's tap.
std::vector<activity_chain::Stage> chainStages() {
  static const std::vector<activity_chain::Stage> stages =
      activity_chain::learnStages("", [](const std::string& script) {
        return run({"phase_1_tracing", 1, 1, {}}, script);
      });
  return stages;
}

std::string chainUpTo(size_t stagesPlayed) {
  const auto stages = chainStages();
  return activity_chain::playThrough(
      {stages.begin(), stages.begin() + std::min(stagesPlayed, stages.size())});
}

std::vector<Way> ways() {
  const std::string letterOne = "wait 4.1\n" + tapLetterOne();
  const Start chain{"phase_1_tracing", 1, 1, {}};
  return {
      {"Play on the home screen",
       {"Main_screen", 0, 0, {}},
       "wait 3\ntap 505 335\n",
       "SplashScreenForLevel"},
      {"starting there", {"SplashScreenForLevel", 0, 0, {}}, "", "SplashScreenForLevel"},
      {"the picker's back key",
       {"sublevel_screen", 0, 1, {}},
       "wait 4.1\nkey back\n",
       "SplashScreenForLevel"},
      {"a level on the level map",
       {"Level_screen", 0, 1, {}},
       "wait 2.6\ntap 370 585\n",
       "sublevel_screen"},
      {"the logo splash", {"", 0, 0, {}}, "", "Main_screen"},
      {"the level map's home control",
       {"Level_screen", 0, 1, {}},
       "wait 2.6\ntap 72 687\n",
       "Main_screen"},
      {"the level map's back key",
       {"Level_screen", 0, 1, {}},
       "wait 2.6\nkey back\n",
       "Main_screen"},
      {"the level intro's end", {"SplashScreenForLevel", 0, 0, {}}, "", "Level_screen"},
      {"the picker's back control",
       {"sublevel_screen", 0, 1, {}},
       "wait 4.1\ntap 64 687\n",
       "Level_screen"},
      {"an activity's back key",
       {"phase_2_words", 1, 2, {}},
       "wait 5.1\nkey back\n",
       "Level_screen"},
      {"an activity's home control",
       {"phase_1_tracing", 1, 1, {}},
       "wait 1.1\ntap 64 701\n",
       "Level_screen"},
      {"guess the object's next control", chain, chainUpTo(4), "Level_screen"},
      {"the picker", {"sublevel_screen", 0, 1, {}}, letterOne, "phase_1_tracing"},
      {"the picker", {"sublevel_screen", 0, 2, {}}, letterOne, "phase_2_words"},
      {"the picker", {"sublevel_screen", 0, 3, {}}, letterOne, "Phase_3_findLetter"},
      {"the picker", {"sublevel_screen", 0, 4, {}}, letterOne, "phase_4_guess_objects"},
      {"tracing's next control", chain, chainUpTo(1), "phase_2_words"},
      {"picture words' next control", chain, chainUpTo(2), "Phase_3_findLetter"},
      {"find the letter's next control", chain, chainUpTo(3), "phase_4_guess_objects"},
  };
}

TEST(FirstTimedEvents, EveryScreenKeepsTimeFromItsCreationWhicheverWayItIsReached) {
  for (const Way& way : ways()) {
    // Long enough for every first event (the level intro's fade at 5 s).
    const std::string script = way.script + "wait 7\n";
    const RunResult result = run(way.start, script);
    ASSERT_EQ(result.exitStatus, 0) << way.name;
    const double created = createdAt(result, way.screen);
    ASSERT_GE(created, 0) << way.screen << " never came by " << way.name;
    for (const TimedEvent& first : firstEventsOf(way.screen)) {
      const double at = first.when(way.start, way.script, result, created);
      EXPECT_NEAR(at - created, first.after, kToTheFrame)
          << way.screen << " by " << way.name << ": " << first.what << " (created at " << created
          << ", came at " << at << ")";
      std::printf("[ timing   ] %s by %s: %s at +%.3f s\n", way.screen.c_str(), way.name.c_str(),
                  first.what, at - created);
    }
  }
}

}  // namespace
