#include "platform/headless/recording_audio_device.h"

#include "engine/core/json.h"

namespace platform::headless {

using engine::json::number;
using engine::json::quote;

void RecordingAudioDevice::playMusic(const std::string& file, bool loop) {
  musicPlaying_ = true;
  trace_.event("audio",
               {{"op", quote("music")}, {"file", quote(file)}, {"loop", loop ? "true" : "false"}});
}

void RecordingAudioDevice::stopMusic() {
  musicPlaying_ = false;
  trace_.event("audio", {{"op", quote("stop_music")}});
}

void RecordingAudioDevice::playEffect(engine::audio::EffectId id, const std::string& file,
                                      const engine::audio::EffectParams& params) {
  // A looping effect at pitch 1.5 with default pan and gain gets op, file, id, loop and pitch, and
  // no more.
  Fields fields = {{"op", quote("effect")}, {"file", quote(file)}, {"id", number(id)}};
  // Only what departs from a plain one-shot is written.
  if (params.loop) fields.emplace_back("loop", "true");
  if (params.pitch != 1.0f) fields.emplace_back("pitch", number(params.pitch));
  if (params.pan != 0.0f) fields.emplace_back("pan", number(params.pan));
  if (params.gain != 1.0f) fields.emplace_back("gain", number(params.gain));
  trace_.event("audio", fields);
}

void RecordingAudioDevice::stopEffect(engine::audio::EffectId id) {
  trace_.event("audio", {{"op", quote("stop")}, {"id", number(id)}});
}

void RecordingAudioDevice::stopAllEffects() {
  trace_.event("audio", {{"op", quote("stop_all_effects")}});
}

void RecordingAudioDevice::setMusicVolume(float volume) {
  trace_.event("audio", {{"op", quote("music_volume")}, {"value", number(volume)}});
}

void RecordingAudioDevice::setEffectsVolume(float volume) {
  trace_.event("audio", {{"op", quote("effects_volume")}, {"value", number(volume)}});
}

// An effect's class is not written with it, so the trace of a game that
// never changes a class's gain is the same as before classes were known.
void RecordingAudioDevice::setClassGain(engine::audio::SoundClass soundClass, float gain) {
  const char* name = soundClass == engine::audio::SoundClass::kVoice ? "voice" : "effect";
  trace_.event("audio",
               {{"op", quote("class_gain")}, {"class", quote(name)}, {"value", number(gain)}});
}

}  // namespace platform::headless
