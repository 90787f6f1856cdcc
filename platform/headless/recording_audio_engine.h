// The headless audio backend: plays nothing, writes every operation to the
// trace, and reports sound files that are missing from the assets folder.
#pragma once

#include "engine/audio/audio_engine.h"
#include "platform/headless/trace.h"

namespace platform::headless {

class RecordingAudioEngine final : public engine::audio::AudioEngine {
 public:
  explicit RecordingAudioEngine(Trace& trace) : trace_(trace) {}

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override { return !music_.empty(); }
  engine::audio::EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) override;
  void stopEffect(engine::audio::EffectId id) override;
  void setBackgroundMusicVolume(float volume) override;
  void setEffectsVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }
  float getEffectsVolume() const override { return effectsVolume_; }

 private:
  void checkFile(const std::string& file);

  Trace& trace_;
  std::string music_;
  engine::audio::EffectId lastId_ = 0;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace platform::headless
