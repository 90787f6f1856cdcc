/*
 * Plays background music and sound effects through SDL2_mixer, which open() opens on the calling
 * thread. Music asked for before open() is kept by name and started there. Each effect gets an id
 * from a running counter; if a mixer channel takes it, channels_ links that channel to the id and
 * gain, which stopEffect() and setEffectsVolume() use later. Loaded sounds stay in chunks_ until
 * the destructor frees them.
 */
#include "platform/desktop/sdl_audio_engine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/log.h"

namespace platform::desktop {
namespace {
constexpr int kChannels = 32;

// Turns a 0..1 volume into the mixer's 0..128 scale: 0.5 gives 64. A value that is not finite
// gives 0.
int mixerVolume(float volume) {
  if (!std::isfinite(volume)) return 0;
  return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The finite check comes first because std::clamp returns NaN unchanged.
float clampVolume(float volume) {
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0;
}
}  // namespace

SdlAudioEngine::SdlAudioEngine() = default;

void SdlAudioEngine::open() {
  if (openTried_) return;
  // Set before the pending music is replayed below, or playBackgroundMusic() would only store it
  // again.
  openTried_ = true;
  openDevice();
  // Music asked for before the device opened starts now.
  if (!pendingMusic_.empty()) {
    // The name needs its own string: playBackgroundMusic() clears pendingMusic_ on its way and
    // would lose a reference to it.
    const std::string file = std::move(pendingMusic_);
    pendingMusic_.clear();
    playBackgroundMusic(file, pendingLoop_);
  }
}

void SdlAudioEngine::openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::log("audio: no audio subsystem (%s); playing silently", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine::log("audio: device did not open (%s); playing silently", Mix_GetError());
    // Undone here because the destructor returns early when open_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  // The mixer reports how many channels it has, and channels_ gets one entry for each, indexed by
  // the mixer's channel number.
  channels_.resize(size_t(Mix_AllocateChannels(kChannels)));
}

SdlAudioEngine::~SdlAudioEngine() {
  if (!open_) return;
  // Playback is halted before the sounds are freed, since the mixer reads them while they play,
  // and they are freed before the mixer closes.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [file, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Looks a sound up by file name and loads it on first use. A null result is cached as well, so a
// missing or broken file is reported once and not on every effect.
Mix_Chunk* SdlAudioEngine::chunk(const std::string& file) {
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  Mix_Chunk* loaded = nullptr;
  engine::AssetLocator& assets = engine::Director::instance().assets();
  if (!assets.exists(file)) {
    assets.reportMissing(file);
  } else if (open_) {
    // The mixer does not always close a stream it was handed when the data
    // is bad, so the stream stays ours to close.
    if (SDL_RWops* stream = SDL_RWFromFile(assets.fullPath(file).c_str(), "rb")) {
      loaded = Mix_LoadWAV_RW(stream, 0);
      SDL_RWclose(stream);
    }
    if (!loaded)
      assets.reportMissing(file, std::string("unplayable sound (") + Mix_GetError() + ")");
  }
  chunks_.emplace(file, loaded);
  return loaded;
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  // Asking again for the track that is already playing lets it run on instead of starting it over.
  if (open_ && file == musicFile_ && Mix_PlayingMusic()) return;
  stopBackgroundMusic();
  engine::AssetLocator& assets = engine::Director::instance().assets();
  // Checked before the request can be put off, so a missing file is reported at once even when the
  // device is not open yet.
  if (!assets.exists(file)) {
    assets.reportMissing(file);
    return;
  }
  if (!openTried_) {
    pendingMusic_ = file;
    pendingLoop_ = loop;
    return;
  }
  if (!open_) return;
  music_ = Mix_LoadMUS(assets.fullPath(file).c_str());
  if (!music_) {
    assets.reportMissing(file, std::string("unplayable music (") + Mix_GetError() + ")");
    return;
  }
  // Set only after a successful load; stopBackgroundMusic() clears it, so the name matches the
  // loaded music_.
  musicFile_ = file;
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    engine::log("audio: music %s did not start (%s)", file.c_str(), Mix_GetError());
  }
}

void SdlAudioEngine::stopBackgroundMusic() {
  // Both names are cleared before the early return, so a stop also cancels music that still waits
  // for open().
  musicFile_.clear();
  pendingMusic_.clear();
  if (!open_ || !music_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music_);
  music_ = nullptr;
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
  // Before open(), music that is waiting to start counts as playing.
  return open_ ? Mix_PlayingMusic() != 0 : !pendingMusic_.empty();
}

double SdlAudioEngine::musicPosition() const {
  if (!open_ || !music_ || !Mix_PlayingMusic()) return -1;
  return Mix_GetMusicPosition(music_);
}

// Returns a fresh id even when nothing is heard, for instance with a missing file or no free
// channel; stopEffect() then finds no channel with it.
engine::audio::EffectId SdlAudioEngine::playEffect(const std::string& file, bool loop, float pitch,
                                                   float pan, float gain) {
  // Skips 0, which marks a channel without an effect: after 7 comes 8, but a counter that comes
  // round to 0 moves on to 1.
  const engine::audio::EffectId id = ++lastId_ == 0 ? ++lastId_ : lastId_;
  if (pitch != 1 && !pitchReported_) {
    engine::log("audio: pitch %.2f is not supported; effects play at pitch 1", pitch);
    pitchReported_ = true;
  }
  Mix_Chunk* sound = chunk(file);
  if (!open_ || !sound) return id;
  const int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
  if (channel < 0 || size_t(channel) >= channels_.size()) return id;  // every channel busy
  channels_[size_t(channel)] = {id, clampVolume(gain)};
  applyChannelVolume(channel);
  // Pan -0.5 gives left 255 and right 128: the near side stays full and the far side fades. A pan
  // that is not finite is centred.
  const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0;
  Mix_SetPanning(channel, uint8_t(std::lround(255 * std::min(1.0f, 1 - p))),
                 uint8_t(std::lround(255 * std::min(1.0f, 1 + p))));
  return id;
}

void SdlAudioEngine::applyChannelVolume(int channel) {
  Mix_Volume(channel, mixerVolume(effectsVolume_ * channels_[size_t(channel)].gain));
}

void SdlAudioEngine::stopEffect(engine::audio::EffectId id) {
  if (!open_ || id == 0) return;
  for (size_t channel = 0; channel < channels_.size(); ++channel) {
    // A channel reused by a later effect carries that effect's id instead.
    if (channels_[channel].id == id) {
      channels_[channel].id = 0;
      // A channel keeps its id after its sound has run out, so it may have nothing left to halt.
      if (Mix_Playing(int(channel))) Mix_HaltChannel(int(channel));
    }
  }
}

void SdlAudioEngine::stopAllEffects() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Channel& channel : channels_) channel.id = 0;
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
  // Clamped when stored, so the member always holds a value from 0 to 1.
  musicVolume_ = clampVolume(volume);
  if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  if (!open_) return;
  // Volumes are worked out again from each channel's own gain, so sounds already playing keep
  // their balance.
  for (size_t channel = 0; channel < channels_.size(); ++channel) applyChannelVolume(int(channel));
}

}  // namespace platform::desktop
