// The grown-ups' three sound switches: the music (isBG_Sound, the home
// screen's speaker, for this run only), the sound effects and the voice
// (letter names and words). The effects and voice switches are kept in the
// settings store and act through the audio engine's class gains, so the
// effects volume the screens set stays what they set.
#pragma once

namespace shell {

// Settings keys; 1 = switched off, absent or 0 = on.
inline constexpr char kEffectsOffKey[] = "effects_off";
inline constexpr char kVoiceOffKey[] = "voice_off";

// At launch: tells the audio engine which files are voices and applies the
// stored switches (a switch that is on changes nothing, so a first run's
// trace is the same as before the switches were kept).
void loadSoundSwitches();

// Switches the effects or the voice, applies it at once and keeps it.
void setEffectsSwitch(bool on);
void setVoiceSwitch(bool on);

}  // namespace shell
