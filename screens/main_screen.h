// The home screen: an animated meadow with the title and three buttons.
// Play leads to the level intro, More games opens the parental gate in
// front of the more-apps page, the sound button switches the music. It
// starts the background music, hides the banner ad, and answers the back
// key with the host's exit dialog. Touches count from 2.9 s on. A small
// grown-ups button in the bottom-right corner, held for 2 s while a ring
// fills round it, opens the same gate in front of the grown-ups' corner.
#pragma once

#include <array>
#include <memory>

#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "shell/hold_ring.h"
#include "shell/screen.h"

class ParentControlView;

class Main_screen : public shell::Screen {
 public:
  static std::unique_ptr<engine::Scene> createScene();
  static std::unique_ptr<Main_screen> create();

  bool init() override;
  void onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) override;
  bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchMoved(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchEnded(engine::input::Touch* touch, engine::input::Event* event) override;

  // How long the grown-ups button must be held before the gate opens, in
  // seconds.
  static constexpr float kGrownUpsHoldSeconds = 2;

  // Plays the background music, looping, at 0.2 when music is on; the
  // volume is left alone when it is off.
  void LoadBgMusic(float elapsed);
  // The host's more-apps page, after a right answer at the gate that More
  // games opened.
  void OpenMoreApp();
  // The gate's right answer: the more-apps page or the grown-ups' corner,
  // whichever button opened the gate.
  void parentGateAnswered();
  // The gate tells the screen it has closed.
  void parentGateClosed() { parentGate = nullptr; }

 private:
  void addClouds();
  void addObjects();
  void addButtons();
  // Above the meadow, below the gate.
  static constexpr int kGrownUpsRingZ = 400;
  // What the parental gate stands in front of.
  enum class GateDoor { kMoreApps, kParentsCorner };
  void openParentGate(GateDoor door);
  void openParentsCorner();
  void toggleMusic();

  ParentControlView* parentGate = nullptr;
  GateDoor gateDoor = GateDoor::kMoreApps;
  // The guard node: its 2.9 s delay holds touches during the opening.
  engine::render::Sprite* background = nullptr;
  engine::render::Sprite* title = nullptr;
  engine::render::Sprite* playButton = nullptr;
  engine::render::Sprite* moreGamesButton = nullptr;
  engine::render::Sprite* soundButton = nullptr;
  engine::render::Sprite* grownUpsButton = nullptr;
  shell::HoldRing grownUpsHold{*this, "hs_hold_ring.png", kGrownUpsRingZ, kGrownUpsHoldSeconds};
  std::array<engine::render::Sprite*, 7> objects{};
  std::array<engine::render::Sprite*, 2> clouds{};
  engine::render::ParticleSystem* buttonBurst = nullptr;
};
