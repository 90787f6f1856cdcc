// The audio the game plays through: looping background music and sound
// effects with ids, over one backend's AudioDevice. Every rule lives here,
// the same for every backend: each effect gets a fresh non-zero id, the
// music that is already playing keeps going, volumes are clamped to 0..1
// and apply to what is playing, and a missing sound file is reported once
// (it then plays nothing). Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {
class AssetLocator;
}

namespace engine::audio {

// Effect ids in order: 1, 2, ... up to AudioDevice::kLastEffectId, then 1
// again (0 is never handed out).
class EffectIdSequence {
 public:
  explicit EffectIdSequence(EffectId last = 0) : last_(last) {}
  EffectId next() {
    last_ = last_ >= AudioDevice::kLastEffectId ? 1 : last_ + 1;
    return last_;
  }

 private:
  EffectId last_;
};

class AudioEngine {
 public:
  // Neither is owned; both outlive the engine.
  AudioEngine(AudioDevice& device, AssetLocator& assets) : device_(device), assets_(assets) {}
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Starts the music file; playing the music that is already playing keeps
  // it going. Music that has ended starts again.
  void playBackgroundMusic(const std::string& file, bool loop);
  void stopBackgroundMusic();
  bool isBackgroundMusicPlaying() const;

  // Plays an effect once (or looping); returns a fresh non-zero id, also
  // for a file that plays nothing.
  EffectId playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                      float pan = 0.0f, float gain = 1.0f);
  // Stopping a finished or unknown id is harmless.
  void stopEffect(EffectId id);
  void stopAllEffects();

  // 0..1; a value outside is clamped, one that is not a number is 0.
  void setBackgroundMusicVolume(float volume);
  void setEffectsVolume(float volume);
  float getBackgroundMusicVolume() const { return musicVolume_; }
  float getEffectsVolume() const { return effectsVolume_; }

  // Tells which class a sound file is of; without one every effect is a
  // plain effect.
  using Classifier = std::function<SoundClass(const std::string& file)>;
  void setClassifier(Classifier classifier) { classifier_ = std::move(classifier); }
  SoundClass classOf(const std::string& file) const;

  // The gain of one class of effects (0..1, clamped like the volumes), on top
  // of the effects volume: 0 silences that class alone.
  void setClassGain(SoundClass soundClass, float gain);
  float getClassGain(SoundClass soundClass) const { return classGains_[size_t(soundClass)]; }

  // Loads a file ahead of its first use.
  void preloadEffect(const std::string& file);

  AudioDevice& device() { return device_; }

 private:
  // False when the device cannot be asked for the file at all.
  bool checkFile(const std::string& file);

  AudioDevice& device_;
  AssetLocator& assets_;
  std::string music_;
  EffectIdSequence ids_;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  Classifier classifier_;
  std::array<float, kSoundClasses> classGains_{1, 1};
};

}  // namespace engine::audio
