// The audio devices' case table (device_cases.json) and its runner: each
// case is played through the audio engine as the game uses it and judged by
// what a listener of the device hears, a step at a time. The native suite
// and the browser's test page share it, so every device meets the same
// cases. Free of the test framework: failures are collected as text.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "tests/support/json_value.h"

namespace engine {
class AssetLocator;
}

namespace audio_cases {

using engine::audio::EffectId;

// What a listener hears of a sound that is not sounding at all.
constexpr float kNotSounding = -1;

// How a device is watched: through what it does itself, never through what
// it was asked.
class Listener {
 public:
  virtual ~Listener() = default;
  // The engine has just asked the device for a sound (music has id 0): a
  // device that plays it later (after fetching and decoding) has not yet,
  // so a listener that cannot tell sounds apart otherwise learns here which
  // one the next to start is.
  virtual void asked(EffectId id, const std::string& file) {
    (void)id;
    (void)file;
  }
  // Lets `seconds` of real time pass (or asks its caller to).
  virtual void wait(double seconds) = 0;
  // The level (0..1) an effect or the music sounds at, or kNotSounding.
  virtual float effectLevel(EffectId id) = 0;
  virtual float musicLevel() = 0;
  virtual int soundingEffects() = 0;
};

// Files whose names start with "voice" are voices.
engine::audio::SoundClass classOf(const std::string& file);

struct Table {
  // Each fixture sound's length in seconds, by file name.
  std::map<std::string, float> sounds;
  float tolerance = 0;
  std::vector<testing_support::JsonValue> cases;

  // Null, with the reason in `error`, for a table that is not of this form.
  static std::optional<Table> parse(std::string_view text, std::string& error);
};

// One case on one device, a step at a time. Starts from the engine's
// default volumes and gains, collects the files reported missing, and stops
// everything after its last step.
class CaseRun {
 public:
  CaseRun(const testing_support::JsonValue& spec, float tolerance,
          engine::audio::AudioEngine& audio, engine::AssetLocator& assets, Listener& listener);
  ~CaseRun();
  CaseRun(const CaseRun&) = delete;
  CaseRun& operator=(const CaseRun&) = delete;

  const std::string& name() const { return name_; }
  // Why the case does not apply to `device` (a key of the table's devices),
  // or empty when it does.
  std::string skipReason(std::string_view device) const;
  // Whether some step expects a sound to be heard: a device that plays
  // nothing fails such a case.
  bool expectsSound() const;

  bool done() const { return next_ >= steps_.size(); }
  void step();
  void runAll();

  const std::vector<std::string>& failures() const { return failures_; }

 private:
  void act(const testing_support::JsonValue& step);
  void check(const testing_support::JsonValue& step);
  void expectLevel(const testing_support::JsonValue& step, float heard);
  EffectId idOf(const testing_support::JsonValue& step);
  void fail(const testing_support::JsonValue& step, const std::string& why);

  const testing_support::JsonValue& spec_;
  std::string name_;
  const std::vector<testing_support::JsonValue>& steps_;
  float tolerance_;
  engine::audio::AudioEngine& audio_;
  engine::AssetLocator& assets_;
  Listener& listener_;
  size_t next_ = 0;
  std::map<std::string, EffectId> ids_;
  std::vector<std::string> missing_;
  std::vector<std::string> failures_;
};

}  // namespace audio_cases
