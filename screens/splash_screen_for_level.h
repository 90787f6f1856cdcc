// The level intro: a picture with three dots that appear one after another,
// shown between the home screen and the level map. It starts the ad banner,
// asks for a full-screen ad after 1 s and moves on to the level map by
// itself after 5 s; touches and keys change nothing.
#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "shell/screen.h"

class SplashScreenForLevel : public shell::Screen {
 public:
  static std::unique_ptr<engine::Scene> createScene();
  static std::unique_ptr<SplashScreenForLevel> create();

  bool init() override;
  // Nothing, for every key: the intro cannot be skipped.
  void onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) override;

  // Scheduled once, 1 s after creation.
  void ShowFullAddWithDelay(float elapsed);
  // Scheduled once, 5 s after creation: the level map, through a 1 s fade.
  void ReplaceSeane(float elapsed);

  static constexpr float kFullScreenAdDelay = 1;
  static constexpr float kStaySeconds = 5;

 private:
  void hideDots();

  engine::render::Sprite* introPicture = nullptr;
  // Slots 1 to 3 hold the dots.
  engine::render::Sprite* dots[10] = {};
};
