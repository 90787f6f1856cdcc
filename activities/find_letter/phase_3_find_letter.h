// The find-the-letter activity: endless puzzles of three letters that come
// down one after another (always letters 2, 3, 1) and are dragged onto
// their own tilted targets. The first finished puzzle completes the
// activity: the next control fades in and pulses, and the progress record
// is written. Home and the back key lead to the level map, next to guess
// the object.
//
// The letters and targets live in a play layer squeezed to 0.85 across;
// a dragged letter is placed at the touch point's values in that layer, so
// it sits a little nearer the centre line than the finger.
#pragma once

#include <memory>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "shell/screen.h"

class Phase_3_findLetter : public shell::Screen {
 public:
  static std::unique_ptr<engine::Scene> createScene();
  static std::unique_ptr<Phase_3_findLetter> create();

  bool init() override;
  void onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) override;
  bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchMoved(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchEnded(engine::input::Touch* touch, engine::input::Event* event) override;

  // Builds one puzzle on a fresh play layer.
  void create_playarea();
  // Brings the next letter of the puzzle down from the top.
  void alpha_come();
  // value_1 := a fresh permutation of 0 to 51, one log line per entry.
  void Generate_Random_Number();
  void Shuffle(int* values, int count);
  void swap(int* a, int* b);

  // Letters per puzzle; the numbered members below use entries 1 to 3.
  static constexpr int kLetters = 3;

 private:
  void addClouds(float mean);
  void snapIntoTarget();
  void onArrival();
  void onContinue();
  int pictureNumber(int letter) const;

  // The touch gate's guard node.
  engine::render::Sprite* background = nullptr;
  engine::render::ParticleSystem* sparkleParticles = nullptr;
  engine::render::Sprite* homeControl = nullptr;
  engine::render::Sprite* nextControl = nullptr;

  engine::Layer* playLayer = nullptr;
  engine::render::Sprite* dragLetters[kLetters + 1] = {};
  engine::render::Sprite* letterTargets[kLetters + 1] = {};
  engine::Vec2 slotPositions[kLetters + 1] = {};
  // Letter target k stands at slot position slotOrder[k].
  int slotOrder[kLetters + 1] = {};
  int arrivalCount = 0;
  int activeLetter = 0;
  int matchCount = 0;
  bool dragging = false;
};
