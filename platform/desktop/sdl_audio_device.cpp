#include "platform/desktop/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "platform/desktop/alsa_messages.h"
#include "platform/desktop/mixer_library.h"

namespace platform::desktop {
namespace {
constexpr int kChannels = 32;

// Maps 0..1 to the mixer's 0..128, so 0.3 gives 38.4 and then 38. NaN and infinity become silence,
// because std::clamp would hand a NaN on to the rounding.
int mixerVolume(float volume) {
  if (!std::isfinite(volume)) return 0;
  return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudioDevice::SdlAudioDevice() = default;

void SdlAudioDevice::startOpening() {
  if (opening_.joinable() || settled_) return;
  opening_ = std::thread([this] {
    opened_ = openOnThisThread();
    // SDL keeps per-thread data (its error text) that only its own threads
    // free when they end.
    SDL_TLSCleanup();
    openingDone_.store(true, std::memory_order_release);
  });
}

// On the opening thread: SDL's error texts are per thread, so the reason is
// kept for the main thread to log. A subsystem whose mixer did not open stays
// up: quitting it would wait for ALSA's device watcher.
SdlAudioDevice::Opened SdlAudioDevice::openOnThisThread() {
  Opened opened;
  silenceAlsaMessages();  // the failure, if any, is reported below in one line
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    opened.failure = std::string("no audio subsystem (") + SDL_GetError() + ")";
    return opened;
  }
  opened.subsystem = true;
  // Loaded after the subsystem's slow start, by when the main thread has
  // mostly loaded the GL driver: the dynamic loader loads one library at a
  // time, so the driver would otherwise wait for the mixer's thirty.
  std::string why;
  const MixerLibrary* mixer = mixerLibrary(&why);
  if (!mixer) {
    opened.failure = "no mixer (" + why + ")";
    return opened;
  }
  mixer->Init(MIX_INIT_MP3);
  if (mixer->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    opened.failure = std::string("device did not open (") + SDL_GetError() + ")";
    return opened;
  }
  opened.mixer = mixer;
  opened.channels = mixer->AllocateChannels(kChannels);
  return opened;
}

// Cheap enough for every frame: it waits only for a thread that has already finished its work, and
// after takeOver() the thread is no longer joinable.
void SdlAudioDevice::finishOpening() {
  if (!opening_.joinable() || !openingDone_.load(std::memory_order_acquire)) return;
  takeOver();
}

void SdlAudioDevice::open() {
  startOpening();
  if (opening_.joinable()) takeOver();  // else already settled
}

void SdlAudioDevice::takeOver() {
  opening_.join();
  settled_ = true;
  if (!opened_.failure.empty()) {
    engine::logWarning("audio: %s; playing silently", opened_.failure.c_str());
  }
  mix_ = opened_.mixer;
  if (mix_) channels_.resize(size_t(std::max(0, opened_.channels)));
  for (const std::string& file : pendingPreloads_) chunk(file);
  pendingPreloads_.clear();
  // Music asked for before the device opened starts now.
  if (!pendingMusic_.empty()) {
    const std::string file = std::move(pendingMusic_);
    pendingMusic_.clear();
    playMusic(file, pendingLoop_);
  }
}

void SdlAudioDevice::freeSounds() {
  // Halting takes the mixer's lock: once these return, its thread no longer
  // reads the sounds freed below.
  mix_->HaltChannel(-1);
  mix_->HaltMusic();
  if (music_) mix_->FreeMusic(music_);
  music_ = nullptr;
  for (auto& [file, decoded] : chunks_) {
    if (decoded.sound) mix_->FreeChunk(decoded.sound);
  }
  chunks_.clear();
  decodedBytes_ = 0;
}

void SdlAudioDevice::releaseForExit() {
  if (opening_.joinable()) takeOver();  // the program ends while the device opens
  if (mix_) freeSounds();
  mix_ = nullptr;
  released_ = true;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (opening_.joinable()) opening_.join();
  if (released_) return;
  if (opened_.mixer) {
    mix_ = opened_.mixer;  // when the device was never taken over
    freeSounds();
    mix_->CloseAudio();
    mix_->Quit();
  }
  if (opened_.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::chunk(const std::string& file) {
  if (auto it = chunks_.find(file); it != chunks_.end()) {
    it->second.lastUse = ++uses_;
    return it->second.sound;
  }
  if (!mix_) return nullptr;  // loaded when the device opens, if ever
  Mix_Chunk* loaded = nullptr;
  engine::AssetLocator& assets = engine::Director::instance().assets();
  if (assets.exists(file)) {
    // The mixer does not always close a stream it was handed when the data
    // is bad, so the stream stays ours to close.
    if (SDL_RWops* stream = SDL_RWFromFile(assets.fullPath(file).c_str(), "rb")) {
      loaded = mix_->LoadWAV_RW(stream, 0);
      SDL_RWclose(stream);
    }
    if (!loaded)
      assets.reportMissing(file, std::string("unplayable sound (") + SDL_GetError() + ")");
  }
  chunks_.emplace(file, Decoded{loaded, ++uses_});
  if (loaded) {
    decodedBytes_ += loaded->alen;
    trimDecoded(loaded);
  }
  return loaded;
}

bool SdlAudioDevice::isPlaying(const Mix_Chunk* sound) const {
  for (size_t channel = 0; channel < channels_.size(); ++channel) {
    if (channels_[channel].sound == sound && mix_->Playing(int(channel))) return true;
  }
  return false;
}

void SdlAudioDevice::trimDecoded(const Mix_Chunk* keep) {
  while (decodedBytes_ > kDecodedBudgetBytes) {
    auto oldest = chunks_.end();
    for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
      const Mix_Chunk* sound = it->second.sound;
      if (!sound || sound == keep || isPlaying(sound)) continue;
      if (oldest == chunks_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    if (oldest == chunks_.end()) return;  // all in use: over the budget until they end
    decodedBytes_ -= oldest->second.sound->alen;
    mix_->FreeChunk(oldest->second.sound);
    chunks_.erase(oldest);
  }
}

size_t SdlAudioDevice::decodedEffects() const {
  size_t count = 0;
  for (const auto& [file, decoded] : chunks_) count += decoded.sound != nullptr;
  return count;
}

void SdlAudioDevice::preload(const std::string& file) {
  if (!settled_) {
    // A set, so a file named several times while the device opens is loaded once.
    pendingPreloads_.insert(file);
    return;
  }
  chunk(file);
}

void SdlAudioDevice::playMusic(const std::string& file, bool loop) {
  stopMusic();
  engine::AssetLocator& assets = engine::Director::instance().assets();
  if (!settled_) {
    pendingMusic_ = file;
    pendingLoop_ = loop;
    return;
  }
  if (!mix_ || !assets.exists(file)) return;
  music_ = mix_->LoadMUS(assets.fullPath(file).c_str());
  if (!music_) {
    assets.reportMissing(file, std::string("unplayable music (") + SDL_GetError() + ")");
    return;
  }
  mix_->VolumeMusic(mixerVolume(musicVolume_));
  if (mix_->PlayMusic(music_, loop ? -1 : 1) != 0) {
    engine::logWarning("audio: music %s did not start (%s)", file.c_str(), SDL_GetError());
  }
}

void SdlAudioDevice::stopMusic() {
  pendingMusic_.clear();
  if (!mix_ || !music_) return;
  mix_->HaltMusic();
  mix_->FreeMusic(music_);
  music_ = nullptr;
}

bool SdlAudioDevice::isMusicPlaying() const {
  return mix_ ? mix_->PlayingMusic() != 0 : !pendingMusic_.empty();
}

double SdlAudioDevice::musicPosition() const {
  if (!mix_ || !music_ || !mix_->PlayingMusic()) return -1;
  return mix_->GetMusicPosition(music_);
}

int SdlAudioDevice::channelOf(engine::audio::EffectId id) const {
  if (!mix_ || id == 0) return -1;
  for (size_t channel = 0; channel < channels_.size(); ++channel) {
    if (channels_[channel].id == id && mix_->Playing(int(channel))) return int(channel);
  }
  return -1;
}

void SdlAudioDevice::playEffect(engine::audio::EffectId id, const std::string& file,
                                const engine::audio::EffectParams& params) {
  if (params.pitch != 1 && !pitchReported_) {
    engine::logWarning("audio: pitch %.2f is not supported; effects play at pitch 1", params.pitch);
    pitchReported_ = true;
  }
  Mix_Chunk* sound = chunk(file);
  if (!mix_ || !sound) return;
  const int channel = mix_->PlayChannel(-1, sound, params.loop ? -1 : 0);
  if (channel < 0 || size_t(channel) >= channels_.size()) return;  // every channel busy
  const float gain = std::isfinite(params.gain) ? std::clamp(params.gain, 0.0f, 1.0f) : 0;
  channels_[size_t(channel)] = {id, gain, sound, params.soundClass};
  applyChannelVolume(channel);
  const float p = std::isfinite(params.pan) ? std::clamp(params.pan, -1.0f, 1.0f) : 0;
  mix_->SetPanning(channel, uint8_t(std::lround(255 * std::min(1.0f, 1 - p))),
                   uint8_t(std::lround(255 * std::min(1.0f, 1 + p))));
}

void SdlAudioDevice::applyChannelVolume(int channel) {
  const Channel& playing = channels_[size_t(channel)];
  mix_->Volume(channel, mixerVolume(effectsVolume_ * classGains_[size_t(playing.soundClass)] *
                                    playing.gain));
}

void SdlAudioDevice::stopEffect(engine::audio::EffectId id) {
  if (!mix_ || id == 0) return;
  for (size_t channel = 0; channel < channels_.size(); ++channel) {
    // A channel reused by a later effect carries that effect's id instead.
    if (channels_[channel].id == id) {
      channels_[channel].id = 0;
      if (mix_->Playing(int(channel))) mix_->HaltChannel(int(channel));
    }
  }
}

void SdlAudioDevice::stopAllEffects() {
  if (!mix_) return;
  mix_->HaltChannel(-1);
  for (Channel& channel : channels_) channel.id = 0;
}

void SdlAudioDevice::setMusicVolume(float volume) {
  musicVolume_ = volume;
  if (mix_) mix_->VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioDevice::setEffectsVolume(float volume) {
  effectsVolume_ = volume;
  applyChannelVolumes();
}

void SdlAudioDevice::setClassGain(engine::audio::SoundClass soundClass, float gain) {
  classGains_[size_t(soundClass)] = gain;
  applyChannelVolumes();
}

void SdlAudioDevice::applyChannelVolumes() {
  if (!mix_) return;
  for (size_t channel = 0; channel < channels_.size(); ++channel) applyChannelVolume(int(channel));
}

}  // namespace platform::desktop
