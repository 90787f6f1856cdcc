/*
 * Turns the effects and voice switches into class gains of 1 or 0 and stores them between runs.
 * Loading sets the classifier, then reads both keys into the global flags; each setter updates its
 * flag, the gain and the store in turn.
 */
#include "shell/sound_switches.h"

#include "engine/audio/audio_engine.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/settings_store.h"
#include "shell/asset_names.h"
#include "shell/globals.h"

namespace shell {
namespace {
using engine::audio::SoundClass;

void apply(SoundClass soundClass, bool on) {
  engine::runtime::audio().setClassGain(soundClass, on ? 1.0f : 0.0f);
}

void keep(const char* offKey, bool on) {
  engine::storage::SettingsStore& store = engine::runtime::settings();
  // Only the off state is stored: switching on removes the key, and loading takes a value of 0 as
  // on.
  if (on) {
    store.removeKey(offKey);
  } else {
    store.setIntegerForKey(offKey, 1);
  }
  store.flush();
}
}  // namespace

void loadSoundSwitches() {
  engine::audio::AudioEngine& audio = engine::runtime::audio();
  audio.setClassifier([](const std::string& file) {
    return isVoiceSound(file) ? SoundClass::kVoice : SoundClass::kEffect;
  });
  engine::storage::SettingsStore& store = engine::runtime::settings();
  isEffect_Sound = store.getIntegerForKey(kEffectsOffKey) == 0;
  isVoice_Sound = store.getIntegerForKey(kVoiceOffKey) == 0;
  // Only an off switch is applied, so loading never raises a gain that is already at 0.
  if (!isEffect_Sound) apply(SoundClass::kEffect, false);
  if (!isVoice_Sound) apply(SoundClass::kVoice, false);
}

void setEffectsSwitch(bool on) {
  isEffect_Sound = on;
  apply(SoundClass::kEffect, on);
  keep(kEffectsOffKey, on);
}

void setVoiceSwitch(bool on) {
  isVoice_Sound = on;
  apply(SoundClass::kVoice, on);
  keep(kVoiceOffKey, on);
}

}  // namespace shell
