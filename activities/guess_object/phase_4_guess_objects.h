// The guess-the-object activity: under the chosen letter three boxes throw
// off their covers; box 1 shows one of the letter's own objects, boxes 2
// and 3 objects of other letters. A wrong box is marked once; the right
// box is ticked, celebrated, and completes the activity. Next, home and
// the back key lead to the level map.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "shell/screen.h"

class phase_4_guess_objects : public shell::Screen {
 public:
  static std::unique_ptr<engine::Scene> createScene();
  static std::unique_ptr<phase_4_guess_objects> create();

  ~phase_4_guess_objects() override = default;
  bool init() override;
  void onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) override;
  bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchMoved(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchEnded(engine::input::Touch* touch, engine::input::Event* event) override;

  void create_playarea();
  // Fills value_4 with a random permutation of 0 to 25.
  void Generate_Random_Number();
  void Shuffle(int* values, int count);
  void swap(int* a, int* b);

 private:
  static constexpr int kBoxes = 3;

  void addScenery();
  void addBox(int box);
  void throwOffCovers();
  void addTicks();

  void popLetter();
  void tapBox(int box);
  void answerRight();
  void answerWrong(int box);
  void celebrate();
  void complete();

  void stopVoice();

  // Entries 1 to 3 are used, as the box and slot numbers are.
  engine::Vec2 slotPositions[10]{};
  // The touch gate's guard node.
  engine::render::Sprite* background = nullptr;
  engine::render::Sprite* homeControl = nullptr;
  engine::render::Sprite* nextControl = nullptr;
  engine::render::Sprite* letterPicture = nullptr;
  engine::render::Sprite* objectPictures[kBoxes + 1]{};
  engine::render::Sprite* boxes[kBoxes + 1]{};
  engine::render::Sprite* boxOverlays[kBoxes + 1]{};
  engine::render::Sprite* boxCovers[kBoxes + 1]{};
  // Opacity 255 until the right answer, 254 after it.
  engine::render::Sprite* rightTick = nullptr;
  // Entries 2 and 3: opacity 255 until that box was tried, 254 after.
  engine::render::Sprite* wrongTicks[kBoxes + 1]{};
  engine::render::Sprite* scenery[8]{};
  engine::Layer* playLayer = nullptr;
  engine::render::ParticleSystem* celebrationParticles = nullptr;
  // The last sound started from a tap or the right answer, to stop it.
  engine::audio::EffectId voiceId = 0;
  // Entry k - 1 is the box placed in slot k.
  int revealOrder[kBoxes]{};
  int letter = 0;             // the chosen letter, 1 to 26
  int rightObjectNumber = 0;  // 1 to 3: the object of the letter in box 1
  int distractorLetter = 0;   // the letter of the box being built
};
