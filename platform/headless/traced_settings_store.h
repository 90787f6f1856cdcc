// Wraps one of the run's stores and writes every set, removal and flush to
// the trace under the store's own event name ("store", "history").
#pragma once

#include <string>
#include <utility>

#include "engine/core/json.h"
#include "engine/storage/settings_store.h"
#include "platform/headless/trace.h"

namespace platform::headless {

class TracedSettingsStore final : public engine::storage::SettingsStore {
 public:
  TracedSettingsStore(engine::storage::SettingsStore& inner, Trace& trace,
                      std::string event = "store")
      : inner_(inner), trace_(trace), event_(std::move(event)) {}

  int getIntegerForKey(std::string_view key, int defaultValue = 0) override {
    return inner_.getIntegerForKey(key, defaultValue);
  }
  void setIntegerForKey(std::string_view key, int value) override {
    inner_.setIntegerForKey(key, value);
    trace_.event(event_, {{"op", engine::json::quote("set")},
                          {"key", engine::json::quote(key)},
                          // Whole, as stored: the language record is above the
                          // six digits json::number keeps.
                          {"value", std::to_string(value)}});
  }
  void removeKey(std::string_view key) override {
    inner_.removeKey(key);
    trace_.event(event_,
                 {{"op", engine::json::quote("remove")}, {"key", engine::json::quote(key)}});
  }
  void setMergeRules(engine::storage::MergeRules rules) override {
    inner_.setMergeRules(std::move(rules));
  }
  void flush() override {
    inner_.flush();
    trace_.event(event_, {{"op", engine::json::quote("flush")}});
  }

 private:
  engine::storage::SettingsStore& inner_;
  Trace& trace_;
  std::string event_;
};

}  // namespace platform::headless
