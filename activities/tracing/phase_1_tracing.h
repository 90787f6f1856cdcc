// The tracing activity: the chosen letter as a capital and a small letter,
// painted yellow with the finger. Painting inside both letters' boxes
// completes it: the next control fades in and pulses, and the progress
// record is written. Home and the back key lead to the level map, next to
// the picture words.
#pragma once

#include <memory>

#include "activities/tracing/paint_area.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "shell/screen.h"

class phase_1_tracing : public shell::Screen {
 public:
  static std::unique_ptr<engine::Scene> createScene();
  static std::unique_ptr<phase_1_tracing> create();

  bool init() override;
  void onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) override;
  bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchMoved(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchEnded(engine::input::Touch* touch, engine::input::Event* event) override;

  void create_playarea();

 private:
  void complete();

  // The touch gate's guard node; the capital cover's picture.
  engine::render::Sprite* background = nullptr;
  // The small cover's picture until create_playarea hands both over.
  std::unique_ptr<engine::render::Sprite> pendingBackground;
  std::unique_ptr<engine::render::Sprite> pendingBackgroundCrop;
  engine::render::Sprite* homeControl = nullptr;
  engine::render::Sprite* nextControl = nullptr;
  bool painting = false;
  bool capitalReached = false;
  bool smallReached = false;
  bool completed = false;
  tracing::PaintArea paintArea{};
};
