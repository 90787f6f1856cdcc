// The audio devices' case table (device_cases.json: play, stop, volumes and
// class gains applied to what is playing, a missing file, music that ends)
// on the native devices. Each device is watched through what it does itself
// (the mixer's channels for SDL, the trace for the recorder), so a device
// that only pretends to play fails. The Web Audio device meets the same
// table in a browser (tests/audio/web).
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/assets.h"
#include "engine/core/director.h"
#include "platform/desktop/sdl_audio_device.h"
#include "platform/headless/recording_audio_device.h"
#include "platform/headless/trace.h"
#include "tests/audio/audio_cases.h"
#include "tests/render/render_test_support.h"
#include "tests/support/headless_run.h"

namespace {

using audio_cases::kNotSounding;
using engine::audio::AudioDevice;
using engine::audio::AudioEngine;
using engine::audio::EffectId;
using engine::audio::SoundClass;

// A device and the way to hear it.
class Backend : public audio_cases::Listener {
 public:
  virtual AudioDevice& device() = 0;
};

// SDL2_mixer on SDL's dummy driver, which mixes in real time.
class SdlBackend final : public Backend {
 public:
  SdlBackend() { device_.open(); }
  AudioDevice& device() override { return device_; }
  void wait(double seconds) override { SDL_Delay(Uint32(seconds * 1000)); }
  float effectLevel(EffectId id) override {
    const int channel = device_.channelOf(id);
    return channel < 0 ? kNotSounding : float(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
  }
  float musicLevel() override {
    return Mix_PlayingMusic() ? float(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME : kNotSounding;
  }
  int soundingEffects() override { return Mix_Playing(-1); }
  bool opened() const { return device_.isOpen(); }

 private:
  platform::desktop::SdlAudioDevice device_;
};

// The headless recorder, heard by replaying its trace: what a listener
// would hear if each traced request were played from the asset folder.
class RecorderBackend final : public Backend {
 public:
  RecorderBackend() : path_(::testing::TempDir() + "/audio_conformance_trace.jsonl") {
    trace_ = std::make_unique<platform::headless::Trace>(path_);
    device_ = std::make_unique<platform::headless::RecordingAudioDevice>(*trace_);
  }
  AudioDevice& device() override { return *device_; }
  void wait(double) override {}
  float effectLevel(EffectId id) override {
    const Heard heard = replay();
    const auto it = heard.effects.find(id);
    if (it == heard.effects.end()) return kNotSounding;
    const auto gain = heard.classGains.find(audio_cases::classOf(it->second.file));
    return heard.effectsVolume * it->second.gain *
           (gain == heard.classGains.end() ? 1 : gain->second);
  }
  float musicLevel() override {
    const Heard heard = replay();
    return heard.music ? heard.musicVolume : kNotSounding;
  }
  int soundingEffects() override { return int(replay().effects.size()); }

 private:
  struct Effect {
    std::string file;
    float gain;
  };
  struct Heard {
    std::map<EffectId, Effect> effects;
    std::map<SoundClass, float> classGains;
    float effectsVolume = 1, musicVolume = 1;
    bool music = false;
  };
  static bool playable(const std::string& file) {
    return engine::Director::instance().assets().exists(file);
  }
  Heard replay() const {
    Heard heard;
    for (const testing_support::JsonValue& e : testing_support::readTrace(path_)) {
      const std::string op = e["op"].asString();
      if (op == "effect" && playable(e["file"].asString())) {
        const float gain = e["gain"].isNull() ? 1 : float(e["gain"].asNumber());
        heard.effects[EffectId(e["id"].asNumber())] = {e["file"].asString(), gain};
      } else if (op == "stop") {
        heard.effects.erase(EffectId(e["id"].asNumber()));
      } else if (op == "stop_all_effects") {
        heard.effects.clear();
      } else if (op == "effects_volume") {
        heard.effectsVolume = float(e["value"].asNumber());
      } else if (op == "class_gain") {
        const SoundClass c =
            e["class"].asString() == "voice" ? SoundClass::kVoice : SoundClass::kEffect;
        heard.classGains[c] = float(e["value"].asNumber());
      } else if (op == "music") {
        heard.music = playable(e["file"].asString());
      } else if (op == "stop_music") {
        heard.music = false;
      } else if (op == "music_volume") {
        heard.musicVolume = float(e["value"].asNumber());
      }
    }
    return heard;
  }

  std::string path_;
  std::unique_ptr<platform::headless::Trace> trace_;
  std::unique_ptr<platform::headless::RecordingAudioDevice> device_;
};

// SDL's dummy driver mixes in real time without a sound card.
void useDummyAudio() {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  SDL_SetMainReady();
}

// A device that takes every request and plays nothing, heard through the
// SDL mixer it leaves idle: the suite's own check.
class SilentBackend final : public Backend {
 public:
  AudioDevice& device() override { return silent_; }
  void wait(double seconds) override { sdl_.wait(seconds); }
  float effectLevel(EffectId id) override { return sdl_.effectLevel(id); }
  float musicLevel() override { return sdl_.musicLevel(); }
  int soundingEffects() override { return sdl_.soundingEffects(); }
  bool opened() const { return sdl_.opened(); }

 private:
  SdlBackend sdl_;
  engine::audio::NullAudioDevice silent_;
};

const audio_cases::Table& table() {
  static const audio_cases::Table parsed = [] {
    std::ifstream in(BRIGHTPATH_AUDIO_CASES);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<audio_cases::Table> t = audio_cases::Table::parse(text, error);
    if (!t) {
      ADD_FAILURE() << BRIGHTPATH_AUDIO_CASES << ": " << error;
      return audio_cases::Table{};
    }
    return *t;
  }();
  return parsed;
}

using BackendFactory = std::function<std::unique_ptr<Backend>()>;
struct Device {
  const char* name;  // its key in the table
  BackendFactory make;
};

using Heard = std::function<void(const audio_cases::CaseRun&)>;

// One case on a fresh device, director and asset folder; `heard` gets the
// run once it is done.
void runCase(const Device& device, const testing_support::JsonValue& spec, const Heard& heard) {
  engine::AssetLocator& assets = engine::Director::instance().assets();
  engine::render::testing::TempAssets folder;
  assets.setRoot(folder.root());
  for (const auto& [file, seconds] : table().sounds) {
    engine::render::testing::writeWav(folder.path(file), seconds);
  }
  std::unique_ptr<Backend> backend = device.make();
  AudioEngine audio(backend->device(), assets);
  audio_cases::CaseRun run(spec, table().tolerance, audio, assets, *backend);
  if (const std::string why = run.skipReason(device.name); !why.empty()) {
    std::printf("[ skipped  ] %s for %s: %s\n", run.name().c_str(), device.name, why.c_str());
    return;
  }
  run.runAll();
  heard(run);
}

void runTable(const Device& device, const Heard& heard) {
  useDummyAudio();
  ASSERT_FALSE(table().cases.empty());
  for (const testing_support::JsonValue& spec : table().cases) {
    engine::Director::reset();
    runCase(device, spec, heard);
    engine::Director::destroy();
  }
}

class AudioDeviceConformance : public ::testing::TestWithParam<Device> {};

TEST_P(AudioDeviceConformance, EveryCase) {
  runTable(GetParam(), [](const audio_cases::CaseRun& run) {
    std::string failures;
    for (const std::string& f : run.failures()) failures += "\n  " + f;
    EXPECT_TRUE(run.failures().empty()) << run.name() << ":" << failures;
  });
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AudioDeviceConformance,
    ::testing::Values(Device{"sdl", [] { return std::make_unique<SdlBackend>(); }},
                      Device{"recorder", [] { return std::make_unique<RecorderBackend>(); }}),
    [](const ::testing::TestParamInfo<Device>& info) {
      return info.index == 0 ? std::string("Sdl") : std::string("Recorder");
    });

// A device that takes every request and plays nothing fails every case that
// expects a sound.
TEST(AudioDeviceConformanceCheck, ASilentDeviceFailsTheTable) {
  int sounding = 0;
  runTable({"sdl",
            [] {
              auto silent = std::make_unique<SilentBackend>();
              EXPECT_TRUE(silent->opened()) << "the dummy audio driver did not open";
              return silent;
            }},
           [&](const audio_cases::CaseRun& run) {
             if (!run.expectsSound()) return;
             ++sounding;
             EXPECT_FALSE(run.failures().empty()) << run.name() << " passed in silence";
           });
  EXPECT_GT(sounding, 0);
}

}  // namespace
