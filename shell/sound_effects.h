// Sound effects as every screen plays them: once, at full gain, centred,
// at normal pitch, through the director's audio engine.
#pragma once

#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/runtime/runtime.h"
#include "shell/globals.h"

namespace shell {

// The volumes the game plays at in the foreground (0..1).
inline constexpr float kMusicVolume = 0.2f;
inline constexpr float kEffectsVolume = 0.4f;

// Starts `file` once; returns the id that stopEffect takes.
inline engine::audio::EffectId playEffect(const std::string& file) {
  return engine::runtime::audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Stops the effect started with `id`; an id that has ended is ignored.
inline void stopEffect(engine::audio::EffectId id) { engine::runtime::audio().stopEffect(id); }

}  // namespace shell
