// The logo splash: the maker's logo in the middle of the screen for 2 s,
// then the home screen in its place. No input, no sound, no animation.
#pragma once

#include <memory>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"

class SplashScreen : public engine::Layer {
 public:
  static std::unique_ptr<engine::Scene> createScene();
  static std::unique_ptr<SplashScreen> create();

  bool init() override;

  // Replaces the running scene with the home screen, without a transition.
  void CallMethod(float elapsed);

 private:
  engine::render::Sprite* logo = nullptr;
};
