// An audio device that plays nothing, for runs without a sound device and
// for tests of pieces that make sounds without listening to them. Music it
// is given counts as playing until stopped.
#pragma once

#include "engine/audio/audio_device.h"

namespace engine::audio {

class NullAudioDevice : public AudioDevice {
 public:
  void playMusic(const std::string&, bool) override { musicPlaying_ = true; }
  void stopMusic() override { musicPlaying_ = false; }
  bool isMusicPlaying() const override { return musicPlaying_; }
  void playEffect(EffectId, const std::string&, const EffectParams&) override {}
  void stopEffect(EffectId) override {}
  void stopAllEffects() override {}
  void setMusicVolume(float) override {}
  void setEffectsVolume(float) override {}
  void setClassGain(SoundClass, float) override {}

 private:
  bool musicPlaying_ = false;
};

}  // namespace engine::audio
