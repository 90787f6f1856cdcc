/*
 * Reads a JSON table of audio cases and plays each case's steps against an audio engine. A step
 * either acts on the engine or compares what the listener hears with the expected value. Effects
 * are remembered under the name a play step gives them, so later steps can stop or measure them. A
 * failed step adds a line of text and the run goes on, so one run can report several failures.
 */
#include "tests/audio/audio_cases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/assets.h"

namespace audio_cases {

using engine::audio::SoundClass;
using testing_support::JsonValue;

SoundClass classOf(const std::string& file) {
  // Searching backwards from position 0 can match only at the start: voice_a.wav is a voice,
  // my_voice.wav an effect.
  return file.rfind("voice", 0) == 0 ? SoundClass::kVoice : SoundClass::kEffect;
}

std::optional<Table> Table::parse(std::string_view text, std::string& error) {
  const std::optional<JsonValue> root = JsonValue::parse(text);
  if (!root || root->kind() != JsonValue::Kind::kObject) {
    error = "the case table is not a JSON object";
    return std::nullopt;
  }
  Table table;
  for (const auto& [file, seconds] : (*root)["sounds"].fields()) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // lengths.
    if (seconds.kind() != JsonValue::Kind::kNumber || !(seconds.asNumber() > 0)) {
      error = "the sound " + file + " has no length";
      return std::nullopt;
    }
    table.sounds[file] = float(seconds.asNumber());
  }
  table.tolerance = float((*root)["tolerance"].asNumber());
  table.cases = (*root)["cases"].items();
  for (const JsonValue& c : table.cases) {
    if (c["name"].kind() != JsonValue::Kind::kString || c["steps"].items().empty()) {
      error = "a case without a name or steps: " + c.text();
      return std::nullopt;
    }
  }
  if (table.cases.empty() || table.sounds.empty()) {
    error = "the case table has no cases or no sounds";
    return std::nullopt;
  }
  return table;
}

// The spec and its steps are held by reference, so the table they come from must outlive the run.
// Volumes and gains are set here because the engine may still carry those of an earlier case.
CaseRun::CaseRun(const JsonValue& spec, float tolerance, engine::audio::AudioEngine& audio,
                 engine::AssetLocator& assets, Listener& listener)
    : spec_(spec),
      name_(spec["name"].asString()),
      steps_(spec["steps"].items()),
      tolerance_(tolerance),
      audio_(audio),
      assets_(assets),
      listener_(listener) {
  assets_.setMissingHook([this](const std::string& file) { missing_.push_back(file); });
  audio_.setClassifier(classOf);
  audio_.setEffectsVolume(1);
  audio_.setBackgroundMusicVolume(1);
  audio_.setClassGain(SoundClass::kEffect, 1);
  audio_.setClassGain(SoundClass::kVoice, 1);
}

// The hook captures this object, so it must be gone before the list it writes to is.
CaseRun::~CaseRun() { assets_.setMissingHook(nullptr); }

// Nothing here stops a skipped case from running; the caller has to ask before the first step.
std::string CaseRun::skipReason(std::string_view device) const {
  const JsonValue& why = spec_["skip"][std::string(device)];
  return why.isNull() ? std::string() : why.asString();
}

bool CaseRun::expectsSound() const {
  return std::any_of(steps_.begin(), steps_.end(), [](const JsonValue& s) {
    const std::string what = s["expect"].asString();
    const JsonValue& is = s["is"];
    // Expecting a count of 0, or a null level, is expecting silence, which a device that plays
    // nothing also meets.
    if (what == "sounding_effects") return is.asNumber() > 0;
    return (what == "effect_level" || what == "music_level") && !is.isNull();
  });
}

void CaseRun::step() {
  if (done()) return;
  // The index moves on before the step runs, so fail() numbers steps from 1 and done() is already
  // true while the last step is under way.
  const JsonValue& s = steps_[next_++];
  if (s.has("do")) {
    act(s);
  } else if (s.has("expect")) {
    check(s);
  } else {
    fail(s, "a step that neither does nor expects");
  }
  // Stopping waits until the last step has run, so that step can still hear what is playing.
  if (done()) {
    audio_.stopAllEffects();
    audio_.stopBackgroundMusic();
  }
}

void CaseRun::runAll() {
  while (!done()) step();
}

void CaseRun::fail(const JsonValue& step, const std::string& why) {
  failures_.push_back("step " + std::to_string(next_) + " " + step.text() + ": " + why);
}

EffectId CaseRun::idOf(const JsonValue& step) {
  // A literal id is passed on unchecked, so a case can name an effect that was never played; "of"
  // goes through the names given by "as".
  if (step.has("id")) return EffectId(step["id"].asNumber());
  const auto it = ids_.find(step["of"].asString());
  if (it == ids_.end()) fail(step, "no effect of that name was played");
  return it == ids_.end() ? 0 : it->second;
}

void CaseRun::act(const JsonValue& s) {
  const std::string what = s["do"].asString();
  const std::string file = s["file"].asString();
  const float value = float(s["value"].asNumber());
  if (what == "play_effect") {
    const float gain = s["gain"].isNull() ? 1 : float(s["gain"].asNumber());
    const EffectId id = audio_.playEffect(file, s["loop"].asBool(), 1, 0, gain);
    if (id == 0) fail(s, "the engine gave the effect no id");
    // Playing again under the same name replaces the id, so later steps reach only the newer
    // effect.
    ids_[s["as"].asString()] = id;
    listener_.asked(id, file);
  } else if (what == "stop_effect") {
    audio_.stopEffect(idOf(s));
  } else if (what == "stop_all_effects") {
    audio_.stopAllEffects();
  } else if (what == "play_music") {
    audio_.playBackgroundMusic(file, s["loop"].asBool());
    listener_.asked(0, file);
  } else if (what == "effects_volume") {
    audio_.setEffectsVolume(value);
  } else if (what == "music_volume") {
    audio_.setBackgroundMusicVolume(value);
  } else if (what == "class_gain") {
    const std::string soundClass = s["class"].asString();
    if (soundClass != "voice" && soundClass != "effect") return fail(s, "no such class");
    audio_.setClassGain(soundClass == "voice" ? SoundClass::kVoice : SoundClass::kEffect, value);
  } else if (what == "wait") {
    // A listener may merely note the seconds for its caller to wait once step() returns, so
    // whatever depends on the wait belongs in a later step.
    listener_.wait(s["seconds"].asNumber());
  } else {
    fail(s, "no such action");
  }
}

// Three forms are accepted: null wants silence, "sounding" takes any level, even 0, and a number
// must be met within the tolerance. With a tolerance of 0.01 and 0.5 expected, 0.505 passes and
// 0.52 fails.
void CaseRun::expectLevel(const JsonValue& s, float heard) {
  const JsonValue& is = s["is"];
  char text[64];
  std::snprintf(text, sizeof text, "%.4g", double(heard));
  const std::string said =
      heard == kNotSounding ? "it is not sounding" : std::string("it sounds at ") + text;
  if (is.isNull()) {
    if (heard != kNotSounding) fail(s, said);
  } else if (is.kind() == JsonValue::Kind::kString && is.asString() == "sounding") {
    if (heard == kNotSounding) fail(s, said);
  } else if (is.kind() != JsonValue::Kind::kNumber) {
    fail(s, "a level is a number, null or \"sounding\"");
  } else if (heard == kNotSounding || !(std::fabs(heard - float(is.asNumber())) <= tolerance_)) {
    fail(s, said);
  }
}

void CaseRun::check(const JsonValue& s) {
  const std::string what = s["expect"].asString();
  const JsonValue& is = s["is"];
  if (what == "effect_level") {
    const EffectId id = idOf(s);
    // An id of 0 counts as silence without asking the listener.
    expectLevel(s, id == 0 ? kNotSounding : listener_.effectLevel(id));
  } else if (what == "music_level") {
    expectLevel(s, listener_.musicLevel());
  } else if (what == "sounding_effects") {
    const int heard = listener_.soundingEffects();
    if (heard != int(is.asNumber())) fail(s, std::to_string(heard) + " are sounding");
  } else if (what == "music_playing") {
    const bool playing = audio_.isBackgroundMusicPlaying();
    if (playing != is.asBool())
      fail(s, playing ? "the engine says it plays" : "the engine says it does not play");
  } else if (what == "reported_missing") {
    // The list is never cleared during a run, so a report from any earlier step counts.
    if (std::find(missing_.begin(), missing_.end(), s["file"].asString()) == missing_.end()) {
      fail(s, "it was not reported");
    }
  } else {
    fail(s, "no such expectation");
  }
}

}  // namespace audio_cases
