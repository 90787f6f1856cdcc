// The audio engine the game plays through: looping background music and
// sound effects with ids. Backends: desktop (SDL2_mixer), web (Web Audio),
// headless (recording). Volumes are 0..1 and apply to what is playing too.
#pragma once

#include <string>

namespace engine::audio {

using EffectId = unsigned;  // 0 is never a playing effect

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // Starts the music file; playing the music that is already playing
  // keeps it going.
  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void stopBackgroundMusic() {}
  virtual bool isBackgroundMusicPlaying() const { return false; }

  // Plays an effect once (or looping); returns a fresh non-zero id.
  virtual EffectId playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                              float pan = 0.0f, float gain = 1.0f) = 0;
  // Stopping a finished or unknown id is harmless.
  virtual void stopEffect(EffectId id) = 0;
  virtual void stopAllEffects() {}

  virtual void setBackgroundMusicVolume(float volume) = 0;
  virtual void setEffectsVolume(float volume) = 0;
  virtual float getBackgroundMusicVolume() const = 0;
  virtual float getEffectsVolume() const = 0;

  // Loads a file ahead of its first use; optional.
  virtual void preloadEffect(const std::string& file) { (void)file; }
};

}  // namespace engine::audio
