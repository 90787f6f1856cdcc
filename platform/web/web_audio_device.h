// The audio device in the browser: Web Audio through js/library_audio.js.
// Sounds are fetched from the page's asset folder on first use and decoded
// once (what cannot be fetched or decoded is reported by the page); effects
// and music each play through their own volume, voices through their
// class's gain under the effects volume.
#pragma once

#include <string>

#include "engine/audio/audio_device.h"

namespace platform::web {

class WebAudioDevice final : public engine::audio::AudioDevice {
 public:
  // `assetsUrl`: the address of the asset folder relative to the page.
  explicit WebAudioDevice(std::string assetsUrl);

  bool readsAssetFolder() const override { return false; }

  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  bool isMusicPlaying() const override;

  void playEffect(engine::audio::EffectId id, const std::string& file,
                  const engine::audio::EffectParams& params) override;
  void stopEffect(engine::audio::EffectId id) override;
  void stopAllEffects() override;

  void setMusicVolume(float volume) override;
  void setEffectsVolume(float volume) override;
  void setClassGain(engine::audio::SoundClass soundClass, float gain) override;

  void preload(const std::string& file) override;

  // The page went out of sight or came back.
  void setSuspended(bool suspended);

 private:
  std::string urlOf(const std::string& file) const;

  std::string assetsUrl_;
  bool available_ = false;
  // The music's own ids, above the engine's effect ids.
  engine::audio::EffectId lastMusicId_ = kLastEffectId;
  engine::audio::EffectId musicId_ = 0;
};

}  // namespace platform::web
