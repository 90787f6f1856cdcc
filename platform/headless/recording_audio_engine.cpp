/*
 * Keeps just enough state to answer the game's questions, namely the current music file and the
 * two volumes, and traces the calls that get through. Music requests that change nothing are
 * dropped before they reach the trace, while effects are written each time under a new id. Files
 * are checked before a play event is written, so a missing file is reported first.
 */
#include "platform/headless/recording_audio_engine.h"

#include "engine/core/director.h"
#include "engine/core/json.h"

namespace platform::headless {

using engine::json::number;
using engine::json::quote;

// A missing file is only reported: the caller carries on, traces the sound and counts it as
// playing.
void RecordingAudioEngine::checkFile(const std::string& file) {
  engine::AssetLocator& assets = engine::Director::instance().assets();
  if (!assets.exists(file)) assets.reportMissing(file);
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  // The loop flag is not compared, so asking for the same file with another flag changes nothing.
  if (file == music_) return;  // already playing: keeps going
  checkFile(file);
  music_ = file;
  trace_.event("audio",
               {{"op", quote("music")}, {"file", quote(file)}, {"loop", loop ? "true" : "false"}});
}

void RecordingAudioEngine::stopBackgroundMusic() {
  if (music_.empty()) return;
  music_.clear();
  trace_.event("audio", {{"op", quote("stop_music")}});
}

engine::audio::EffectId RecordingAudioEngine::playEffect(const std::string& file, bool loop,
                                                         float pitch, float pan, float gain) {
  checkFile(file);
  // Ids count up from 1 and are not reused after a stop.
  const engine::audio::EffectId id = ++lastId_;
  Fields fields = {{"op", quote("effect")}, {"file", quote(file)}, {"id", number(id)}};
  // Only what departs from a plain one-shot is written.
  if (loop) fields.emplace_back("loop", "true");
  if (pitch != 1.0f) fields.emplace_back("pitch", number(pitch));
  if (pan != 0.0f) fields.emplace_back("pan", number(pan));
  if (gain != 1.0f) fields.emplace_back("gain", number(gain));
  trace_.event("audio", fields);
  return id;
}

// The id is not checked against the effects started, so a stop for an unknown one is written too.
void RecordingAudioEngine::stopEffect(engine::audio::EffectId id) {
  trace_.event("audio", {{"op", quote("stop")}, {"id", number(id)}});
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
  // Stored as given, without clamping, for the getter to return.
  musicVolume_ = volume;
  trace_.event("audio", {{"op", quote("music_volume")}, {"value", number(volume)}});
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = volume;
  trace_.event("audio", {{"op", quote("effects_volume")}, {"value", number(volume)}});
}

}  // namespace platform::headless
