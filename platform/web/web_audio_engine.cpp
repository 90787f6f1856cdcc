/*
 * Plays music and effects through the page's script, handing out the ids for both from one
 * counter. File names are checked against the asset locator in urlOf(), and an empty URL tells the
 * callers to play nothing. One music track is remembered by file and id, which lets a repeated
 * request leave it running. Volumes are clamped and stored here before they go to the script, so
 * the getters give the values in force.
 */
#include "platform/web/web_audio_engine.h"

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

// Volumes end up in 0 to 1: 1.5 becomes 1, -0.2 becomes 0, and NaN or an infinity becomes 0, since
// clamp would hand NaN on unchanged.
float clampVolume(float volume) {
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0;
}

}  // namespace

WebAudioEngine::WebAudioEngine(std::string assetsUrl) : assetsUrl_(std::move(assetsUrl)) {
  available_ = brightpath_audio_available() != 0;
  if (!available_) engine::log("audio: this browser has no Web Audio; playing silently");
}

std::string WebAudioEngine::urlOf(const std::string& file) {
  engine::AssetLocator& assets = engine::Director::instance().assets();
  if (assets.fullPath(file).empty()) {
    assets.reportMissing(file, "not a sound name");
    return {};
  }
  return assetsUrl_ + encodeAssetPath(file);
}

engine::audio::EffectId WebAudioEngine::nextId() {
  // Steps over 0 when the counter wraps, because musicId_ uses 0 for "no music".
  if (++lastId_ == 0) ++lastId_;
  return lastId_;
}

void WebAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  // A track that is playing, or still waiting to decode, is not restarted from its beginning.
  if (file == musicFile_ && isBackgroundMusicPlaying()) return;
  stopBackgroundMusic();
  const std::string url = urlOf(file);
  if (url.empty() || !available_) return;
  // Remembered only once the play call is sure to follow, so a bad name or missing Web Audio
  // leaves no track recorded.
  musicFile_ = file;
  musicId_ = nextId();
  brightpath_audio_play(musicId_, url.c_str(), file.c_str(), kMusicBus, loop, 1, 0, 1);
}

void WebAudioEngine::stopBackgroundMusic() {
  musicFile_.clear();
  if (musicId_ != 0) brightpath_audio_stop(musicId_);
  musicId_ = 0;
}

bool WebAudioEngine::isBackgroundMusicPlaying() const {
  return musicId_ != 0 && brightpath_audio_is_active(musicId_) != 0;
}

engine::audio::EffectId WebAudioEngine::playEffect(const std::string& file, bool loop, float pitch,
                                                   float pan, float gain) {
  // The id is taken before the checks, so the caller gets a nonzero id even when nothing is
  // played.
  const engine::audio::EffectId id = nextId();
  const std::string url = urlOf(file);
  if (url.empty() || !available_) return id;
  const float safePitch = std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1;
  const float safePan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0;
  brightpath_audio_play(id, url.c_str(), file.c_str(), kEffectsBus, loop, safePitch, safePan,
                        clampVolume(gain));
  return id;
}

void WebAudioEngine::stopEffect(engine::audio::EffectId id) {
  // Music and effects share one counter, so the current music's id has to be turned away here.
  if (id == 0 || id == musicId_) return;
  brightpath_audio_stop(id);
}

void WebAudioEngine::stopAllEffects() { brightpath_audio_stop_bus(kEffectsBus); }

void WebAudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  brightpath_audio_set_volume(kMusicBus, musicVolume_);
}

void WebAudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  brightpath_audio_set_volume(kEffectsBus, effectsVolume_);
}

void WebAudioEngine::preloadEffect(const std::string& file) {
  // Resolved before availability is looked at, so a bad name is reported even in a silent browser.
  const std::string url = urlOf(file);
  if (!url.empty() && available_) brightpath_audio_preload(url.c_str(), file.c_str());
}

void WebAudioEngine::setSuspended(bool suspended) {
  if (available_) brightpath_audio_set_suspended(suspended);
}

}  // namespace platform::web

// Called by js/library_audio.js when a sound cannot be fetched or decoded.
extern "C" EMSCRIPTEN_KEEPALIVE void brightpath_web_sound_missing(const char* name,
                                                                  const char* why) {
  if (!name || !why) return;
  engine::Director::instance().assets().reportMissing(name, why);
}
