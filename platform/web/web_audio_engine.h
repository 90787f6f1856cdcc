// The audio engine in the browser: Web Audio through js/library_audio.js.
// Sounds are fetched from the page's asset folder on first use and decoded
// once; effects and music each play through their own volume.
#pragma once

#include <string>

#include "engine/audio/audio_engine.h"

namespace platform::web {

class WebAudioEngine final : public engine::audio::AudioEngine {
 public:
  // `assetsUrl`: the address of the asset folder relative to the page.
  explicit WebAudioEngine(std::string assetsUrl);

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;

  engine::audio::EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) override;
  void stopEffect(engine::audio::EffectId id) override;
  void stopAllEffects() override;

  void setBackgroundMusicVolume(float volume) override;
  void setEffectsVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }
  float getEffectsVolume() const override { return effectsVolume_; }

  void preloadEffect(const std::string& file) override;

  // The page went out of sight or came back.
  void setSuspended(bool suspended);

 private:
  // The file's address, or empty (reported as missing) for a bad name.
  std::string urlOf(const std::string& file);
  engine::audio::EffectId nextId();

  std::string assetsUrl_;
  bool available_ = false;
  engine::audio::EffectId lastId_ = 0;
  engine::audio::EffectId musicId_ = 0;
  std::string musicFile_;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace platform::web
