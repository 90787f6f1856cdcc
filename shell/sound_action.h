// A timed action that plays a sound effect when it starts and stops that
// effect when it stops, so its duration is the longest the sound may play.
// Only the stop hook silences it: discarding the action leaves the sound
// playing to the end of its file.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/core/action.h"

class SoundAction : public engine::ActionInterval {
 public:
  // Null if initialisation fails (a negative or non-finite duration).
  static std::unique_ptr<SoundAction> create(const std::string& fileName, float duration);

  std::unique_ptr<engine::Action> clone() const override;
  // A sound cue played backwards is the same cue.
  std::unique_ptr<engine::Action> reverse() const override;
  void startWithTarget(engine::Node* target) override;
  void stop() override;

  const std::string& getFileName() const { return fileName_; }
  engine::audio::EffectId getID() const { return effectId_; }
  bool initWithFileName(const std::string& fileName, float duration);

 private:
  std::string fileName_;
  engine::audio::EffectId effectId_ = 0;
};
