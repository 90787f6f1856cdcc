// An audio engine that plays nothing but keeps ids and volumes, for runs
// without a sound device.
#pragma once

#include "engine/audio/audio_engine.h"

namespace engine::audio {

// Reaches no device: the stored music name doubles as the playing flag, so an empty name counts as
// silence.
class NullAudioEngine : public AudioEngine {
 public:
  void playBackgroundMusic(const std::string& file, bool loop) override {
    (void)loop;
    // Looping makes no difference here, since no track ever ends by itself: it counts as playing
    // until stopBackgroundMusic() clears the name.
    music_ = file;
  }
  void stopBackgroundMusic() override { music_.clear(); }
  bool isBackgroundMusicPlaying() const override { return !music_.empty(); }
  EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                      float gain) override {
    (void)file, (void)loop, (void)pitch, (void)pan, (void)gain;
    // Incremented before it is returned, so the first id is 1 and not the initial 0.
    return ++lastId_;
  }
  void stopEffect(EffectId id) override { (void)id; }
  void setBackgroundMusicVolume(float volume) override { musicVolume_ = volume; }
  void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
  float getBackgroundMusicVolume() const override { return musicVolume_; }
  float getEffectsVolume() const override { return effectsVolume_; }

 private:
  std::string music_;
  EffectId lastId_ = 0;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace engine::audio
