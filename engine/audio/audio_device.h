// The contract of a sound backend (SDL2_mixer, Web Audio, the headless
// recorder): play and stop files on two buses, the music and the effects;
// each effect is of a class (a plain effect or a voice) with its own gain.
// The rules the game relies on (fresh ids, music that keeps going, volumes
// 0..1, missing-file reports) live once in AudioEngine above it, so a device
// only translates. Main thread only.
#pragma once

#include <string>

namespace engine::audio {

using EffectId = unsigned;  // 0 is never a playing effect

// What an effect is, so that each class can be silenced on its own: spoken
// words and names are voices, every other effect is a plain effect.
enum class SoundClass { kEffect, kVoice };
inline constexpr int kSoundClasses = 2;

// How an effect plays: pitch 1 is normal speed, pan -1 (left) .. 1 (right),
// gain 0..1 on top of the effects volume.
struct EffectParams {
  bool loop = false;
  float pitch = 1;
  float pan = 0;
  float gain = 1;
  SoundClass soundClass = SoundClass::kEffect;
};

class AudioDevice {
 public:
  // The engine hands out effect ids up to this; a device may name its own
  // sounds (the web page's music) with the ids above.
  static constexpr EffectId kLastEffectId = 0x7fffffff;

  virtual ~AudioDevice() = default;

  // Where the device reads sounds: from the assets folder (the engine checks
  // that the file is there) or by address (the engine checks only the name;
  // the device reports what it cannot fetch).
  virtual bool readsAssetFolder() const { return true; }

  // Starts `file` as the music in place of whatever music was playing.
  virtual void playMusic(const std::string& file, bool loop) = 0;
  virtual void stopMusic() = 0;
  // Whether the music started last still plays (false once it has ended).
  virtual bool isMusicPlaying() const = 0;

  // Plays `file` as the effect `id` (fresh, non-zero). A file that cannot be
  // played plays nothing.
  virtual void playEffect(EffectId id, const std::string& file, const EffectParams& params) = 0;
  // Stops the effect `id`; an id that has ended, or was never played, is
  // ignored.
  virtual void stopEffect(EffectId id) = 0;
  virtual void stopAllEffects() = 0;

  // 0..1 (already clamped), applied to what is playing too.
  virtual void setMusicVolume(float volume) = 0;
  virtual void setEffectsVolume(float volume) = 0;
  // 0..1 (already clamped) for the effects of one class, on top of the
  // effects volume and their own gain; applied to what is playing too.
  virtual void setClassGain(SoundClass soundClass, float gain) = 0;

  // Loads a file ahead of its first use; optional.
  virtual void preload(const std::string& file) { (void)file; }
};

}  // namespace engine::audio
