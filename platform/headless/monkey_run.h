// A monkey run: plays a seeded stream of random events (see monkey.h)
// against the launched game and stops at the first finding — input left
// off (input_watch.h), a store that is not well formed
// (checked_settings_store.h), or an event that runs for more than a minute
// of real time (a freeze). A finding, and any crash or sanitizer report,
// prints the seed and the index of the event, so that the same options with
// `--monkey INDEX+1` replay the run up to it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/scene.h"
#include "platform/headless/checked_settings_store.h"
#include "platform/headless/input_watch.h"
#include "platform/headless/script.h"
#include "platform/headless/trace.h"

namespace platform::headless {

struct MonkeyPlayer {
  std::function<void(const Command&)> execute;
  std::function<const engine::Scene*()> shownScene;
  std::function<bool()> quitRequested;  // the game asked to quit: the run ends there
};

class MonkeyRun {
 public:
  static constexpr unsigned kEventSecondsLimit = 60;

  MonkeyRun(long events, uint64_t seed, Trace& trace, CheckedSettingsStore& store);
  ~MonkeyRun();
  MonkeyRun(const MonkeyRun&) = delete;
  MonkeyRun& operator=(const MonkeyRun&) = delete;

  // The runner calls this after every frame it steps.
  void afterFrame() { input_.afterFrame(); }

  // Plays every event. Returns 0, or 1 after a finding (printed on standard
  // error and written to the trace).
  int play(const MonkeyPlayer& player);

 private:
  std::string findingAfterEvent();
  void report(long index, const std::string& finding);
  void summarise(long played, const std::map<std::string, long>& eventsPerScene);

  long events_;
  uint64_t seed_;
  Trace& trace_;
  CheckedSettingsStore& store_;
  InputWatch input_;
};

}  // namespace platform::headless
