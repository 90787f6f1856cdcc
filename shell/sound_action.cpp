/*
 * Ties a sound effect to an action's life: starting the action plays the file and keeps the
 * effect's id, and stopping it passes that id back.
 */
#include "shell/sound_action.h"

#include "shell/sound_effects.h"

std::unique_ptr<SoundAction> SoundAction::create(const std::string& fileName, float duration) {
  auto action = std::make_unique<SoundAction>();
  if (!action->initWithFileName(fileName, duration)) return nullptr;
  return action;
}

bool SoundAction::initWithFileName(const std::string& fileName, float duration) {
  // A rejected duration returns before the name is stored, and create then discards the action.
  if (!initWithDuration(duration)) return false;
  fileName_ = fileName;
  return true;
}

// The copy has its own effect id, so stopping it leaves this action's sound alone.
std::unique_ptr<engine::Action> SoundAction::clone() const { return create(fileName_, duration()); }

std::unique_ptr<engine::Action> SoundAction::reverse() const { return clone(); }

void SoundAction::startWithTarget(engine::Node* target) {
  ActionInterval::startWithTarget(target);
  effectId_ = shell::playEffect(fileName_);
}

void SoundAction::stop() {
  ActionInterval::stop();
  shell::stopEffect(effectId_);
}
