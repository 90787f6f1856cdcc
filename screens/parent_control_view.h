// The parental gate in front of the more-apps page (or the grown-ups'
// corner): an overlay on the home screen asking for a + b with four answer
// tiles. The right tile opens what the home screen opened it for and
// closes the gate; a wrong one shows the chosen number in red and
// then a new question; cancel closes it. While it is on screen
// isParentViewOpen is true and the home screen ignores its own touches.
#pragma once

#include <array>
#include <memory>

#include "engine/core/layer.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "shell/screen.h"

class ParentControlView : public shell::Screen {
 public:
  static std::unique_ptr<ParentControlView> create();
  ~ParentControlView() override;

  bool init() override;
  bool onTouchBegan(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchMoved(engine::input::Touch* touch, engine::input::Event* event) override;
  void onTouchEnded(engine::input::Touch* touch, engine::input::Event* event) override;

  // A new play area with a new question, in place of any earlier one: the
  // numbers from a fresh random order in value_2, the tiles shuffled, both
  // seeded with the wall clock in whole seconds.
  void CreatePlayArea();

  // 0 before any answer, 1 right, 2 wrong.
  int getResult() const { return result; }

 private:
  // The steps of CreatePlayArea: the boxes and signs of "a + b =", their
  // numbers, the four answer tiles (the first holding `sum`), and cancel.
  void addQuestionRow();
  void addQuestionNumbers(int a, int b);
  void addAnswerTiles(int sumShown);
  void addCancelButton();
  // The window -> world -> play area and gate steps of the touch point.
  void updateTouchPoints(engine::input::Touch* touch);
  void tapTile(int tile);
  void showVerdict();
  void showOutcome();
  void close();

  engine::Vec2 playAreaTouchPoint{};
  // The guard node: busy for 0.5 s after every accepted tap.
  engine::render::Sprite* background = nullptr;
  engine::render::Sprite* panel = nullptr;
  // Everything of the current question, replaced as a whole.
  engine::Layer* playArea = nullptr;
  std::array<engine::render::Sprite*, 3> questionBoxes{};
  engine::render::Sprite* plusSign = nullptr;
  engine::render::Sprite* equalsSign = nullptr;
  engine::render::Label* operandA = nullptr;
  engine::render::Label* operandB = nullptr;
  engine::render::Label* answerLabel = nullptr;
  std::array<engine::render::Sprite*, 4> tiles{};
  std::array<engine::render::Label*, 4> tileLabels{};
  // The numbers the tiles show, and the sum: every tile showing the sum is
  // right (b is the sum when a is 0, and the other two may repeat it).
  std::array<int, 4> tileNumbers{};
  int sum = 0;
  // For each tile, the number (1 to 4) of the slot it stands on.
  std::array<int, 4> tileOrder{};
  std::array<engine::Vec2, 4> slotPositions{};
  engine::render::Sprite* cancelButton = nullptr;
  int chosenTile = 0;  // 1 to 4, the tile tapped last
  int result = 0;
};
