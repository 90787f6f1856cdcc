// The letter picker: the 26 letters in a grid, each closed letter under a
// lock. Tapping an open letter sets which_alphabate_select and starts the
// activity of which_level for it. Which letters are open is read from the
// progress records once, at creation; an open letter is the only one at
// opacity 255 (a closed one is at 254). The back control leads to the level
// map, the back key to the level intro. Its first 4 s ignore input.
#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "shell/screen.h"

class sublevel_screen : public shell::Screen {
 public:
  static std::unique_ptr<engine::Scene> createScene();
  static std::unique_ptr<sublevel_screen> create();

  bool init() override;
  bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event) override;
  void onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) override;

 private:
  void addLetterGrid();
  void centreLastRow();
  void openLetter(int letter);
  // The first open letter whose hit rectangle the touch overlaps, or 0.
  int letterAtTouch() const;
  void chooseLetter(int letter);
  void startActivity();

  // The guard node of the busy check.
  engine::render::Sprite* background = nullptr;
  engine::render::Sprite* backControl = nullptr;
  // Indexed by letter number; slots 1 to 26 are used. Lock n is a child
  // of letter picture n.
  engine::render::Sprite* letterPictures[50] = {};
  engine::render::Sprite* lockPictures[50] = {};
  engine::render::ParticleSystem* celebration = nullptr;
};
