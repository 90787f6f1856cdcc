/*
 * Passes music and effect requests on to the page's Web Audio functions, each sound known by a
 * number. Music and effects share one play call but use separate buses and separate id ranges, so
 * stopping one cannot stop the other. Without Web Audio, requests to play, preload or suspend do
 * nothing.
 */
#include "platform/web/web_audio_device.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "platform/web/asset_url.h"
#include "platform/web/js_bridge.h"

namespace platform::web {
namespace {
constexpr int kEffectsBus = 0;
constexpr int kMusicBus = 1;

}  // namespace

WebAudioDevice::WebAudioDevice(std::string assetsUrl) : assetsUrl_(std::move(assetsUrl)) {
  available_ = brightpath_audio_available() != 0;
  if (!available_) engine::logWarning("audio: this browser has no Web Audio; playing silently");
}

// The engine has checked the name, so it is a relative asset name.
std::string WebAudioDevice::urlOf(const std::string& file) const {
  return assetsUrl_ + encodeAssetPath(file);
}

void WebAudioDevice::playMusic(const std::string& file, bool loop) {
  stopMusic();
  if (!available_) return;
  // Music ids run from kLastEffectId + 1 to the type's largest value, then start again there
  // instead of wrapping to 0, which stands for no music. A fresh id per track keeps a stop meant
  // for the old one off the new.
  lastMusicId_ = lastMusicId_ == ~engine::audio::EffectId(0) ? kLastEffectId + 1 : lastMusicId_ + 1;
  musicId_ = lastMusicId_;
  brightpath_audio_play(musicId_, urlOf(file).c_str(), file.c_str(), kMusicBus, loop, 1, 0, 1);
}

void WebAudioDevice::stopMusic() {
  if (musicId_ != 0) brightpath_audio_stop(musicId_);
  musicId_ = 0;
}

bool WebAudioDevice::isMusicPlaying() const {
  return musicId_ != 0 && brightpath_audio_is_active(musicId_) != 0;
}

void WebAudioDevice::playEffect(engine::audio::EffectId id, const std::string& file,
                                const engine::audio::EffectParams& params) {
  if (!available_) return;
  // clamp would let NaN through, so values that are not finite are replaced first: normal pitch,
  // centred pan, and silence for gain. A pitch of 8 plays at 4.
  const float pitch = std::isfinite(params.pitch) ? std::clamp(params.pitch, 0.25f, 4.0f) : 1;
  const float pan = std::isfinite(params.pan) ? std::clamp(params.pan, -1.0f, 1.0f) : 0;
  const float gain = std::isfinite(params.gain) ? std::clamp(params.gain, 0.0f, 1.0f) : 0;
  brightpath_audio_play(id, urlOf(file).c_str(), file.c_str(), kEffectsBus, params.loop, pitch, pan,
                        gain);
}

void WebAudioDevice::stopEffect(engine::audio::EffectId id) {
  // Ids above kLastEffectId belong to music and are ignored here, as is 0.
  if (id == 0 || id > kLastEffectId) return;
  brightpath_audio_stop(id);
}

void WebAudioDevice::stopAllEffects() { brightpath_audio_stop_bus(kEffectsBus); }

void WebAudioDevice::setMusicVolume(float volume) {
  brightpath_audio_set_volume(kMusicBus, volume);
}

void WebAudioDevice::setEffectsVolume(float volume) {
  brightpath_audio_set_volume(kEffectsBus, volume);
}

void WebAudioDevice::preload(const std::string& file) {
  if (available_) brightpath_audio_preload(urlOf(file).c_str(), file.c_str());
}

void WebAudioDevice::setSuspended(bool suspended) {
  if (available_) brightpath_audio_set_suspended(suspended);
}

}  // namespace platform::web

// Called by js/library_audio.js when a sound cannot be fetched or decoded.
extern "C" EMSCRIPTEN_KEEPALIVE void brightpath_web_sound_missing(const char* name,
                                                                  const char* why) {
  if (!name || !why) return;
  engine::Director::instance().assets().reportMissing(name, why);
}
