// The picture-words activity: three gift boxes drop in, trade places and
// open one after another, each showing one of the chosen letter's three
// objects while its word is spoken; above them stands the letter itself.
// Tapping a box speaks its word again, tapping the letter speaks its name.
// The third box tap completes it: the next control fades in and pulses and
// the progress record is written. Home and the back key lead to the level
// map, next to find the letter.
#pragma once

#include <array>
#include <memory>

#include "engine/audio/audio_engine.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "shell/screen.h"

class phase_2_words : public shell::Screen {
 public:
  static constexpr int kBoxes = 3;

  static std::unique_ptr<engine::Scene> createScene();
  static std::unique_ptr<phase_2_words> create();

  bool init() override;
  void onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) override;
  bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event) override;

  // The play layer with the letter and the boxes, and the whole opening
  // show. Called once, by init.
  void create_playarea();

 private:
  void addClouds();
  void addLetter();
  // The three closed boxes above their slots, and a shuffled reveal order.
  void addGiftBoxes();
  void dropBoxesIn();
  void tradePlacesAndOpen();
  // Box b hops in place and, as the hop starts, opens and speaks its word.
  void openBox(int box);
  void reveal(int box);

  void tapLetter();
  // Whether the touch square meets box i's hit square (edges count).
  bool touchMeetsBox(int box) const;
  void tapBox(int box);
  void complete();

  // The touch gate and the back key's busy check.
  engine::render::Sprite* background = nullptr;
  engine::render::Sprite* homeControl = nullptr;
  engine::render::Sprite* nextControl = nullptr;
  engine::Layer* playLayer = nullptr;
  engine::render::Sprite* letterPicture = nullptr;
  // Index 1..3; index 0 unused. Object n sits in box n wherever the box stands.
  std::array<engine::Vec2, kBoxes + 1> slotPositions{};
  std::array<engine::render::Sprite*, kBoxes + 1> giftBoxes{};
  std::array<engine::render::Sprite*, kBoxes + 1> objectPictures{};
  // Entry k: the box that ends in slot k and opens k-th.
  std::array<int, kBoxes + 1> revealOrder{};
  int tapCount = 0;
  // The letter name or word last spoken from a tap, stopped by the next tap.
  engine::audio::EffectId voiceId = 0;
};
