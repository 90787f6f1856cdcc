/*
 * Puts a sum in front of the home screen and acts on the tile tapped. init builds a lasting
 * backdrop and panel, while CreatePlayArea gathers what belongs to one question in a layer of its
 * own, so that a wrong answer can discard it whole. A tapped tile runs a sequence: showVerdict
 * sets result and shows the number, and half a second later showOutcome asks anew or reports to
 * Main_screen and closes. The background carries the short lock after a tap, and the global
 * isParentViewOpen tells the home screen to keep still.
 */
#include "screens/parent_control_view.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "screens/main_screen.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/opacity_mark.h"
#include "shell/press_pulse.h"
#include "shell/random_order.h"
#include "shell/sound_effects.h"
#include "shell/sound_names.h"

using engine::Vec2;
using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::Sequence;
using engine::input::Event;
using engine::input::Touch;
using engine::render::Label;
using engine::render::Sprite;

namespace {
constexpr char kFont[] = "fonts/Marker Felt.ttf";
constexpr float kFontSize = 70;
constexpr auto& kTapSound = shell::sound::kTapButton;
constexpr float kBusySeconds = 0.5f;
constexpr int kNumbers = 40;  // a and b are drawn from 0 to 39: all of value_2
constexpr engine::Color3B kOperandColor{255, 127, 0};
constexpr engine::Color3B kRightColor{0, 255, 0};
constexpr engine::Color3B kWrongColor{255, 0, 0};

// Centres the label in the parent's own coordinates but does not add it; the caller has to add it
// to that same parent.
std::unique_ptr<Label> numberLabel(const std::string& text, engine::Node& parent) {
  auto label = Label::createWithTTF(text, kFont, kFontSize);
  const engine::Size box = parent.getContentSize();
  label->setPosition(box.width / 2, box.height / 2);
  return label;
}

void playTapSound() { shell::playEffect(kTapSound); }

}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<ParentControlView> ParentControlView::create() {
  return shell::createScreen<ParentControlView>();
}

// A gate that goes without closing (its home screen replaced while it was
// opening) must not leave the next home screen deaf to touches.
ParentControlView::~ParentControlView() { isParentViewOpen = false; }

// --- Creation ----------------------------------------------------------

bool ParentControlView::init() {
  if (!Layer::init()) return false;
  // From here on Main_screen::onTouchBegan returns before it tests its buttons, so one touch
  // cannot act on both layers.
  isParentViewOpen = true;
  const float x = POSITION_X(), y = POSITION_Y(), mean = shell::meanUnit();

  auto bg = Sprite::create("parentcontrol_Bg.png");
  bg->setPosition(512 * x, 384 * y);
  bg->setScale(mean);
  background = addChild(std::move(bg));

  auto panelSprite = Sprite::create("parentcontrol_Bg1.png");
  panelSprite->setPosition(512 * x, 384 * y);
  panelSprite->setScale(mean);
  panel = addChild(std::move(panelSprite));

  CreatePlayArea();

  // The home layer's 0.8 squeeze and this make the backdrop 1.04 wide.
  if (isIphone5) background->setScaleX(1.3f);
  registerListeners(false);
  return true;
}

// The order of the steps matters: the numbers need the boxes, the answer tiles need value_2
// filled, and the tiles get their final places only after addAnswerTiles has numbered tileOrder
// and the shuffle has mixed it.
void ParentControlView::CreatePlayArea() {
  auto area = std::make_unique<engine::Layer>();
  area->init();
  playArea = addChild(std::move(area));

  addQuestionRow();
  // A random order holds each number once, so a and b differ and their sum lies between 0 + 1 = 1
  // and 38 + 39 = 77.
  shell::Generate_Random_Number(value_2, kNumbers, shell::PermutationLog::kEachEntry);
  const int a = value_2[0], b = value_2[1];
  addQuestionNumbers(a, b);
  sum = a + b;
  addAnswerTiles(sum);
  shell::Shuffle(tileOrder.data(), int(tileOrder.size()));
  addCancelButton();

  // tileOrder counts slots from 1. If the shuffle gives {3, 1, 4, 2}, the sum's tile goes to
  // slotPositions[2], the lower left, and the tile with b to slotPositions[0], the upper left.
  for (size_t t = tiles.size(); t-- > 0;) tiles[t]->setPosition(slotPositions[tileOrder[t] - 1]);
  shell::mark(*tiles[0]);  // the tile made for the sum
}

void ParentControlView::addQuestionRow() {
  const float x = POSITION_X(), y = POSITION_Y(), mean = shell::meanUnit();
  const float rowY = 620 * y - 120;
  const float boxXs[] = {315, 508, 701};
  for (size_t i = 0; i < questionBoxes.size(); ++i) {
    auto box = Sprite::create("parentcontrol_quesBox.png");
    box->setPosition(boxXs[i] * x, rowY);
    box->setScale(mean);
    questionBoxes[i] = playArea->addChild(std::move(box));
  }
  auto plus = Sprite::create("parentcontrol_Plus.png");
  // At a unit scale of 1 the plus stands at 290 + 120 = 410, about midway between the boxes at 315
  // and 508; the equals sign at 485 + 120 = 605 does the same between 508 and 701.
  plus->setPosition(290 * x + 120, rowY);
  plus->setScale(mean);
  plusSign = playArea->addChild(std::move(plus));
  auto equals = Sprite::create("parentcontrol_Equal.png");
  equals->setPosition(485 * x + 120, rowY);
  equals->setScale(mean);
  equalsSign = playArea->addChild(std::move(equals));
}

void ParentControlView::addQuestionNumbers(int a, int b) {
  auto labelA = numberLabel(std::to_string(a), *questionBoxes[0]);
  labelA->setTextColor(kOperandColor);
  operandA = questionBoxes[0]->addChild(std::move(labelA));
  auto labelB = numberLabel(std::to_string(b), *questionBoxes[1]);
  labelB->setTextColor(kOperandColor);
  operandB = questionBoxes[1]->addChild(std::move(labelB));
  // The text is a filler, hidden until showVerdict puts in the number of the chosen tile.
  auto answer = numberLabel("1", *questionBoxes[2]);
  answer->setVisible(false);
  answerLabel = questionBoxes[2]->addChild(std::move(answer));
}

// Tile 1 holds the sum; the others b, value_2[2] and value_2[3], any of
// which may show the sum too.
void ParentControlView::addAnswerTiles(int sumShown) {
  const float x = POSITION_X(), y = POSITION_Y(), mean = shell::meanUnit();
  const Vec2 slots[] = {
      {410 * x, 370 * y}, {605 * x, 370 * y}, {410 * x, 240 * y}, {605 * x, 240 * y}};
  // With value_2 starting 7, 12, 30, 19 the tiles show 19, 12, 30 and 19, and both tiles with 19
  // count as right.
  const int numbers[] = {sumShown, value_2[1], value_2[2], value_2[3]};
  for (size_t t = 0; t < tiles.size(); ++t) {
    tileNumbers[t] = numbers[t];
    auto tile = Sprite::create("parentcontrol_quizBox.png");
    tile->setScale(mean);
    // For the moment only: CreatePlayArea moves the tile to its shuffled slot.
    tile->setPosition(slots[t]);
    tiles[t] = playArea->addChild(std::move(tile));
    tileLabels[t] = tiles[t]->addChild(numberLabel(std::to_string(numbers[t]), *tiles[t]));
    tileOrder[t] = int(t) + 1;
    slotPositions[t] = slots[t];
  }
}

void ParentControlView::addCancelButton() {
  auto cancel = Sprite::create("parentalcontrol_Cancel.png");
  // At a unit scale of 1 this is (504, 120), below the lower row of tiles at 240.
  cancel->setPosition(384 * POSITION_X() + 120, 240 * POSITION_Y() - 120);
  cancel->setScale(shell::meanUnit());
  cancelButton = playArea->addChild(std::move(cancel));
}

// --- Touches -----------------------------------------------------------

void ParentControlView::updateTouchPoints(Touch* touch) {
  // touchPoint holds the world position just long enough for the play area's conversion, and is
  // then turned into this layer's coordinates. Swapping the last two steps would feed playArea a
  // point that is already converted.
  touchPoint = engine::Director::instance().convertToGL(touch->getLocationInView());
  // During the lock the old point is kept; onTouchBegan returns before reading it.
  if (!shell::isBusy(background)) playAreaTouchPoint = playArea->convertToNodeSpace(touchPoint);
  touchPoint = convertToNodeSpace(touchPoint);
}

bool ParentControlView::onTouchBegan(Touch* touch, Event* event) {
  (void)event;
  updateTouchPoints(touch);
  if (shell::isBusy(background)) return true;

  // Cancel and the tiles are children of playArea, so their boxes are tested against the point in
  // its coordinates.
  if (cancelButton->getBoundingBox().containsPoint(playAreaTouchPoint) &&
      cancelButton->getNumberOfRunningActions() == 0) {
    shell::lockFor(background, kBusySeconds);
    playTapSound();
    cancelButton->runAction(
        Sequence::create(shell::pressPulse(0.9f), CallFunc::create([this] { close(); })));
    return true;
  }
  for (size_t t = 0; t < tiles.size(); ++t) {
    if (tiles[t]->getBoundingBox().containsPoint(playAreaTouchPoint) &&
        tiles[t]->getNumberOfRunningActions() == 0) {
      tapTile(int(t) + 1);
      break;
    }
  }
  return true;
}

void ParentControlView::onTouchMoved(Touch* touch, Event* event) {
  (void)event;
  updateTouchPoints(touch);
}

void ParentControlView::onTouchEnded(Touch* touch, Event* event) {
  (void)event;
  updateTouchPoints(touch);
}

// --- Call-backs --------------------------------------------------------

void ParentControlView::tapTile(int tile) {
  shell::lockFor(background, kBusySeconds);
  playTapSound();
  // Kept in a member because showVerdict runs only after the pulse.
  chosenTile = tile;
  tiles[size_t(tile) - 1]->runAction(
      Sequence::create(shell::pressPulse(0.9f), CallFunc::create([this] { showVerdict(); }),
                       DelayTime::create(0.5f), CallFunc::create([this] { showOutcome(); })));
}

void ParentControlView::showVerdict() {
  const size_t chosen = size_t(chosenTile) - 1;
  // The mark finds the tile made for the sum, and comparing numbers lets in any other tile that
  // happens to show it.
  if (shell::isMarked(*tiles[chosen]) || tileNumbers[chosen] == sum) {
    result = 1;
    answerLabel->setTextColor(kRightColor);
  } else {
    result = 2;
    answerLabel->setTextColor(kWrongColor);
  }
  answerLabel->setVisible(true);
  answerLabel->setString(tileLabels[chosen]->getString());
}

void ParentControlView::showOutcome() {
  if (result == 2) {
    // Removed first, because CreatePlayArea overwrites the playArea pointer and the old question
    // would otherwise stay on the screen. result stays 2 until the next verdict.
    playArea->removeFromParent();
    CreatePlayArea();
    return;
  }
  // Told before close, while the gate still has its parent. Under a parent of another type the
  // gate just closes.
  if (auto* home = dynamic_cast<Main_screen*>(getParent())) home->parentGateAnswered();
  close();
}

void ParentControlView::close() {
  // Also before the removal: afterwards there would be no parent to find, and Main_screen would
  // keep a pointer to a gate that is gone.
  if (auto* home = dynamic_cast<Main_screen*>(getParent())) home->parentGateClosed();
  // The view may be destroyed by this call, so only a global is written after it.
  removeFromParent();
  isParentViewOpen = false;
}
