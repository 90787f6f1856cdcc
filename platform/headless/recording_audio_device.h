// The headless audio device: plays nothing and writes every operation to
// the trace. Music it is given counts as playing until stopped (it has no
// clock to end by).
#pragma once

#include "engine/audio/audio_device.h"
#include "platform/headless/trace.h"

namespace platform::headless {

class RecordingAudioDevice final : public engine::audio::AudioDevice {
 public:
  explicit RecordingAudioDevice(Trace& trace) : trace_(trace) {}

  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  bool isMusicPlaying() const override { return musicPlaying_; }
  void playEffect(engine::audio::EffectId id, const std::string& file,
                  const engine::audio::EffectParams& params) override;
  void stopEffect(engine::audio::EffectId id) override;
  void stopAllEffects() override;
  void setMusicVolume(float volume) override;
  void setEffectsVolume(float volume) override;
  void setClassGain(engine::audio::SoundClass soundClass, float gain) override;

 private:
  Trace& trace_;
  bool musicPlaying_ = false;
};

}  // namespace platform::headless
