// The level map: four level pictures, one per activity kind, drop in from
// above and then rock about their hanging points. Tapping one sets
// which_level and opens the letter picker; the home control and the back
// key lead to the home screen. Its first 2.5 s ignore input.
#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "shell/screen.h"

class Level_screen : public shell::Screen {
 public:
  static std::unique_ptr<engine::Scene> createScene();
  static std::unique_ptr<Level_screen> create();

  bool init() override;
  bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event) override;
  void onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) override;

 private:
  void addLevelPicture(int level);
  // The first level whose hit rectangle the touch overlaps, or 0.
  int levelAtTouch() const;
  void chooseLevel(int level);
  void startLetterPicker();

  engine::render::ParticleSystem* celebration = nullptr;
  // The guard node of the busy check.
  engine::render::Sprite* background = nullptr;
  // Indexed by level number; slots 1 to 4 are used.
  engine::render::Sprite* levelPictures[10] = {};
  engine::render::Sprite* homeControl = nullptr;
};
