/*
 * Turns the game's sound requests into device calls, after checking the file name and clamping the
 * levels. The last accepted music name and the clamped levels are kept here, while the device
 * alone knows whether music has ended. So questions about playing music combine the stored name
 * with the device's answer.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assets.h"

namespace engine::audio {
namespace {
float clampVolume(float volume) {
  // The finite test comes first because std::clamp would let NaN through; infinity also gives 0,
  // not 1.
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0;
}
}  // namespace

bool AudioEngine::checkFile(const std::string& file) {
  if (!device_.readsAssetFolder()) {
    if (!assets_.fullPath(file).empty()) return true;
    assets_.reportMissing(file, "not a sound name");
    return false;
  }
  // A missing file still goes to the device, which plays nothing for it:
  // the recording device then shows what the game asked for.
  if (!assets_.exists(file)) assets_.reportMissing(file);
  return true;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  // A changed loop flag is ignored while the same file still plays.
  if (file == music_ && device_.isMusicPlaying()) return;
  if (!checkFile(file)) {
    // A rejected name leaves silence, not the previous track.
    stopBackgroundMusic();
    return;
  }
  music_ = file;
  device_.playMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() {
  if (music_.empty()) return;
  music_.clear();
  device_.stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
  return !music_.empty() && device_.isMusicPlaying();
}

EffectId AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
  // Taken before the check, so a rejected file uses up an id too.
  const EffectId id = ids_.next();
  if (checkFile(file)) device_.playEffect(id, file, {loop, pitch, pan, gain, classOf(file)});
  return id;
}

void AudioEngine::stopEffect(EffectId id) { device_.stopEffect(id); }

void AudioEngine::stopAllEffects() { device_.stopAllEffects(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  device_.setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  device_.setEffectsVolume(effectsVolume_);
}

SoundClass AudioEngine::classOf(const std::string& file) const {
  return classifier_ ? classifier_(file) : SoundClass::kEffect;
}

void AudioEngine::setClassGain(SoundClass soundClass, float gain) {
  // The enum value is the index: a new class needs a larger kSoundClasses and its own initial
  // gain, else it starts at 0.
  classGains_[size_t(soundClass)] = clampVolume(gain);
  device_.setClassGain(soundClass, classGains_[size_t(soundClass)]);
}

void AudioEngine::preloadEffect(const std::string& file) {
  if (checkFile(file)) device_.preload(file);
}

}  // namespace engine::audio
