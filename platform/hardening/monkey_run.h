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
#include <optional>
#include <string>

#include "engine/core/scene.h"
#include "platform/hardening/checked_settings_store.h"
#include "platform/hardening/input_watch.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/headless/trace.h"

namespace platform::hardening {

// Extends a headless run: checks the store the game sees, watches the input
// switch after every frame, and plays the events after the script.
class MonkeyRun final : public headless::RunExtension {
 public:
  static constexpr unsigned kEventSecondsLimit = 60;

  MonkeyRun(long events, uint64_t seed, headless::Trace& trace);
  ~MonkeyRun();
  MonkeyRun(const MonkeyRun&) = delete;
  MonkeyRun& operator=(const MonkeyRun&) = delete;

  engine::storage::SettingsStore& storeForGame(engine::storage::SettingsStore& store,
                                               const engine::storage::FileStore* file) override {
    return store_.emplace(store, file);
  }
  void afterFrame() override { input_.afterFrame(); }

  // Plays every event. Returns 0, or 1 after a finding (printed on standard
  // error and written to the trace).
  int afterScript(const headless::ScriptPlayer& player) override;

 private:
  std::string findingAfterEvent();
  void report(long index, const std::string& finding);
  void summarise(long played, const std::map<std::string, long>& eventsPerScene);

  long events_;
  uint64_t seed_;
  headless::Trace& trace_;
  std::optional<CheckedSettingsStore> store_;  // made when the run asks for the game's store
  InputWatch input_;
};

}  // namespace platform::hardening
