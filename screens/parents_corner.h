// The grown-ups' corner, behind the parental gate: the child's progress on
// the 26 letters (a letter's cell opens its history), the time played this
// week, music, sound effects and the voice on or off, a reset of the
// progress (held for 2 s, then undone with one tap for the rest of that
// day), practice sheets to print, of the chosen letter or of the open
// letters, a certificate once every letter is open, and the language the game plays
// in (its content pack). The house control and the back key lead home.
#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "screens/activity_panel.h"
#include "screens/practice_sheets.h"
#include "screens/progress_board.h"
#include "shell/hold_ring.h"
#include "shell/screen.h"

class ParentsCorner : public shell::Screen {
 public:
  static std::unique_ptr<engine::Scene> createScene();
  static std::unique_ptr<ParentsCorner> create();

  bool init() override;
  bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchMoved(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchEnded(engine::input::Touch* touch, engine::input::Event* event) override;
  void onKeyReleased(engine::input::KeyCode key, engine::input::Event* event) override;

  // How long the reset control must be held, in seconds.
  static constexpr float kResetHoldSeconds = 2;

 private:
  // Above the board and the shelf: the hold ring under the reset control,
  // a letter's panel over everything.
  static constexpr int kResetZ = 3, kRingZ = 4, kPanelZ = 5;

  // `captionKey` names the caption's text in the played content pack ("": none).
  engine::render::Sprite* addControl(const char* image, engine::Vec2 place, const char* captionKey,
                                     engine::render::Label** captionLabel = nullptr);
  void addLanguageSwitch();
  void switchLanguage();
  void showChosenLetter();
  void showProgress();
  void showSoundSwitches();
  void showPaper();
  void showResetOrUndo();
  void goHome();
  void press(engine::render::Sprite* control, std::function<void()> then);
  void printChosenLetter();
  void printOpenLetters();
  void printCertificate();
  void resetProgress();
  void undoReset();

  // The guard node: a short delay at creation keeps the tap that solved
  // the gate from reaching the corner's controls.
  engine::render::Sprite* background = nullptr;
  std::unique_ptr<screens::ProgressBoard> board;
  engine::render::Sprite* homeControl = nullptr;
  engine::render::Sprite* musicSwitch = nullptr;
  engine::render::Sprite* effectsSwitch = nullptr;
  engine::render::Sprite* voiceSwitch = nullptr;
  engine::render::Sprite* printLetterControl = nullptr;
  engine::render::Sprite* printOpenControl = nullptr;
  engine::render::Sprite* paperControl = nullptr;
  engine::render::Sprite* resetControl = nullptr;
  engine::render::Sprite* languageControl = nullptr;
  engine::render::Sprite* certificateControl = nullptr;
  engine::render::Label* printLetterCaption = nullptr;
  engine::render::Label* resetCaption = nullptr;
  engine::render::Label* certificateCaption = nullptr;
  engine::render::Label* weekLine = nullptr;
  engine::render::Label* resetNote = nullptr;
  engine::render::Label* paperLabel = nullptr;
  engine::render::Label* openPagesNote = nullptr;
  std::array<bool, progress::kLetters + 1> openLetters{};
  shell::HoldRing resetHold{*this, "pc_hold_ring.png", kRingZ, kResetHoldSeconds};
  std::unique_ptr<screens::ActivityPanel> panel;
  // Today, and whether the reset control offers the undo of today's reset.
  int today = 0;
  bool offeringUndo = false;
};
