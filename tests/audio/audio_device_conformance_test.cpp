// One table of cases that every native audio device passes, through the
// audio engine as the game uses it: play, stop, volumes and class gains
// applied to what is playing, a missing file, music that ends. Each device
// is watched through what it does itself (the mixer's channels for SDL, the
// trace for the recorder), so a device that only pretends to play fails.
// The Web Audio device runs only in a browser; its page tests cover it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/director.h"
#include "platform/desktop/sdl_audio_device.h"
#include "platform/headless/recording_audio_device.h"
#include "platform/headless/trace.h"
#include "tests/render/render_test_support.h"
#include "tests/support/headless_run.h"

namespace {

using engine::audio::AudioDevice;
using engine::audio::AudioEngine;
using engine::audio::EffectId;
using engine::audio::SoundClass;

constexpr float kNotSounding = -1;

// Files whose names start with "voice" are voices, here and in the game's
// own classifier alike.
SoundClass classOf(const std::string& file) {
  return file.rfind("voice", 0) == 0 ? SoundClass::kVoice : SoundClass::kEffect;
}

// A device and the way to watch it.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual AudioDevice& device() = 0;
  // Whether sounds play in real time, so that one can end by itself.
  virtual bool hasClock() const = 0;
  virtual void wait(double seconds) { (void)seconds; }
  // The level (0..1) an effect or the music sounds at, or kNotSounding.
  virtual float effectLevel(EffectId id) = 0;
  virtual float musicLevel() = 0;
  virtual int soundingEffects() = 0;
};

// SDL2_mixer on SDL's dummy driver, which mixes in real time.
class SdlBackend final : public Backend {
 public:
  SdlBackend() { device_.open(); }
  AudioDevice& device() override { return device_; }
  bool hasClock() const override { return true; }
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
  bool hasClock() const override { return false; }
  float effectLevel(EffectId id) override {
    const Heard heard = replay();
    const auto it = heard.effects.find(id);
    if (it == heard.effects.end()) return kNotSounding;
    const auto gain = heard.classGains.find(classOf(it->second.file));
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

// Within a step of the mixer's 0..128 volume.
constexpr float kLevelTolerance = 1.0f / 128;

struct Case {
  const char* name;
  bool needsClock;
  std::function<void(AudioEngine&, Backend&)> run;
};

const Case kCases[] = {
    {"an effect sounds at the effects volume times its gain", false,
     [](AudioEngine& audio, Backend& heard) {
       audio.setEffectsVolume(0.4f);
       const EffectId id = audio.playEffect("beep.wav", false, 1, 0, 0.5f);
       EXPECT_NE(id, 0u);
       EXPECT_EQ(heard.soundingEffects(), 1);
       EXPECT_NEAR(heard.effectLevel(id), 0.2f, kLevelTolerance);
     }},
    {"stop silences that effect alone and any other id harmlessly", false,
     [](AudioEngine& audio, Backend& heard) {
       const EffectId first = audio.playEffect("beep.wav", true);
       const EffectId second = audio.playEffect("beep.wav", true);
       for (EffectId id : {first, EffectId(0), EffectId(9999), first}) audio.stopEffect(id);
       EXPECT_EQ(heard.effectLevel(first), kNotSounding);
       EXPECT_NEAR(heard.effectLevel(second), 1, kLevelTolerance);
       EXPECT_EQ(heard.soundingEffects(), 1);
       audio.stopAllEffects();
       EXPECT_EQ(heard.soundingEffects(), 0);
     }},
    {"volumes apply to what is playing", false,
     [](AudioEngine& audio, Backend& heard) {
       const EffectId id = audio.playEffect("beep.wav", true);
       audio.playBackgroundMusic("song.wav", true);
       audio.setEffectsVolume(0.5f);
       audio.setBackgroundMusicVolume(0.2f);
       EXPECT_NEAR(heard.effectLevel(id), 0.5f, kLevelTolerance);
       EXPECT_NEAR(heard.musicLevel(), 0.2f, kLevelTolerance);
       audio.setEffectsVolume(0);
       audio.setBackgroundMusicVolume(0);
       EXPECT_NEAR(heard.effectLevel(id), 0, kLevelTolerance);
       EXPECT_NEAR(heard.musicLevel(), 0, kLevelTolerance);
     }},
    {"a class's gain silences that class alone, playing or to come", false,
     [](AudioEngine& audio, Backend& heard) {
       audio.setEffectsVolume(0.4f);
       const EffectId voice = audio.playEffect("voice.wav", true);
       const EffectId effect = audio.playEffect("beep.wav", true);
       audio.setClassGain(SoundClass::kVoice, 0);
       const EffectId laterVoice = audio.playEffect("voice.wav", true);
       EXPECT_NEAR(heard.effectLevel(voice), 0, kLevelTolerance);
       EXPECT_NEAR(heard.effectLevel(laterVoice), 0, kLevelTolerance);
       EXPECT_NEAR(heard.effectLevel(effect), 0.4f, kLevelTolerance);
       audio.setClassGain(SoundClass::kVoice, 1);
       audio.setClassGain(SoundClass::kEffect, 0);
       EXPECT_NEAR(heard.effectLevel(voice), 0.4f, kLevelTolerance);
       EXPECT_NEAR(heard.effectLevel(effect), 0, kLevelTolerance);
     }},
    {"a missing file sounds nothing", false,
     [](AudioEngine& audio, Backend& heard) {
       const EffectId id = audio.playEffect("absent.wav");
       EXPECT_NE(id, 0u);
       EXPECT_EQ(heard.effectLevel(id), kNotSounding);
       EXPECT_EQ(heard.soundingEffects(), 0);
       audio.playBackgroundMusic("absent.wav", true);
       EXPECT_EQ(heard.musicLevel(), kNotSounding);
     }},
    {"music played once ends, looping music goes on", true,
     [](AudioEngine& audio, Backend& heard) {
       audio.playBackgroundMusic("short.wav", false);
       EXPECT_TRUE(audio.isBackgroundMusicPlaying());
       EXPECT_NE(heard.musicLevel(), kNotSounding);
       heard.wait(0.8);
       EXPECT_FALSE(audio.isBackgroundMusicPlaying());
       EXPECT_EQ(heard.musicLevel(), kNotSounding);
       audio.playBackgroundMusic("short.wav", true);
       heard.wait(0.8);
       EXPECT_TRUE(audio.isBackgroundMusicPlaying());
       EXPECT_NE(heard.musicLevel(), kNotSounding);
     }},
};

using BackendFactory = std::function<std::unique_ptr<Backend>()>;

class AudioDeviceConformance : public ::testing::TestWithParam<BackendFactory> {
 protected:
  static void SetUpTestSuite() { useDummyAudio(); }
  void SetUp() override {
    engine::Director::reset();
    engine::Director::instance().assets().setRoot(assets.root());
    engine::Director::instance().assets().setMissingHook([](const std::string&) {});
    engine::render::testing::writeWav(assets.path("beep.wav"), 2);
    engine::render::testing::writeWav(assets.path("voice.wav"), 2);
    engine::render::testing::writeWav(assets.path("song.wav"), 3);
    engine::render::testing::writeWav(assets.path("short.wav"), 0.3f);
  }
  void TearDown() override { engine::Director::destroy(); }

  engine::render::testing::TempAssets assets;
};

TEST_P(AudioDeviceConformance, EveryCase) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Backend> backend = GetParam()();
    if (c.needsClock && !backend->hasClock()) continue;  // it has no time to end by
    AudioEngine audio(backend->device(), engine::Director::instance().assets());
    audio.setClassifier(classOf);
    c.run(audio, *backend);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AudioDeviceConformance,
    ::testing::Values(BackendFactory([] { return std::make_unique<SdlBackend>(); }),
                      BackendFactory([] { return std::make_unique<RecorderBackend>(); })),
    [](const ::testing::TestParamInfo<BackendFactory>& info) {
      return info.index == 0 ? std::string("Sdl") : std::string("Recorder");
    });

// A device that takes every request and plays nothing must fail the suite:
// the suite's own check.
TEST(AudioDeviceConformanceCheck, ASilentDeviceIsHeardAsSilent) {
  useDummyAudio();
  engine::Director::reset();
  engine::render::testing::TempAssets assets;
  engine::Director::instance().assets().setRoot(assets.root());
  engine::render::testing::writeWav(assets.path("beep.wav"), 2);
  SdlBackend sdl;
  ASSERT_TRUE(sdl.opened()) << "the dummy audio driver did not open";
  engine::audio::NullAudioDevice silent;
  AudioEngine audio(silent, engine::Director::instance().assets());
  const EffectId id = audio.playEffect("beep.wav", true);
  EXPECT_EQ(sdl.effectLevel(id), kNotSounding);
  EXPECT_EQ(sdl.soundingEffects(), 0);
  engine::Director::destroy();
}

}  // namespace
