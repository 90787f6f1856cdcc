/*
 * Builds the board's sprites and labels once as children of the layer, then only changes their
 * textures, text and positions. The constructor leaves every cell closed and the count blank, so
 * show must run before the board reflects any progress. A tap goes through letterAt to find the
 * letter, and choose moves the ring there. The pointers kept here do not own their nodes, so the
 * layer has to outlive the board.
 */
#include "screens/progress_board.h"

#include <string>

#include "screens/corner_layout.h"
#include "shell/activities.h"
#include "shell/content_pack.h"
#include "shell/layout.h"

using engine::Vec2;
using engine::render::Label;
using engine::render::Sprite;

namespace screens {
namespace {

constexpr const char* kFont = kCornerFont;
constexpr engine::Color3B kInk = kCornerInk;
constexpr engine::Color3B kClosedInk{0x8A, 0x8A, 0x98};

// Seven columns 88 apart about the board's middle, rows 112 apart; the last
// row of five is centred.
constexpr float kBoardX = 370, kTopRowY = 528, kColumn = 88, kRow = 112;
constexpr int kColumns = 7;
// Inside a cell (its picture is stored 1.25 times wider than it shows).
constexpr float kCellLetterY = 62, kMarkY = 22, kMarkStep = 19 * 1.25f;

// Gives the cell's centre on the layer. Letter 26 has index 25, so row 3 and column 4; that row
// holds 26 - 21 = 5 cells, which puts x at 370 + (4 - 2) * 88 = 546 and y at 528 - 3 * 112 = 192,
// before the screen scaling.
Vec2 cellPlace(int letter) {
  const int index = letter - 1, row = index / kColumns, column = index % kColumns;
  const int inRow = row < 3 ? kColumns : progress::kLetters - 3 * kColumns;
  const float x = kBoardX + (column - (inRow - 1) / 2.0f) * kColumn;
  return {layerX(x) * POSITION_X(), (kTopRowY - row * kRow) * POSITION_Y()};
}

// A finished activity has its own picture, while all unfinished ones share one. The level must be
// one that ofLevel knows, as its result is dereferenced at once.
std::string markImage(int level, bool done) {
  return done ? shell::activities::ofLevel(level)->doneMark : "pc_mark_todo.png";
}

}  // namespace

ProgressBoard::ProgressBoard(engine::Node& layer) : layer_(layer) {
  const float mean = shell::meanUnit();
  auto board = Sprite::create("pc_board.png");
  board->setPosition(layerX(kBoardX) * POSITION_X(), 352 * POSITION_Y());
  board->setScale(mean);
  layer_.addChild(std::move(board));

  auto count = Label::createWithTTF("", kFont, 38);
  count->setPosition(layerX(kBoardX) * POSITION_X(), 612 * POSITION_Y());
  count->setTextColor(kInk);
  openCount_ = layer_.addChild(std::move(count));

  for (int letter = 1; letter <= progress::kLetters; ++letter) addCell(letter, cellPlace(letter));
  addLegend();

  auto ring = Sprite::create("pc_cell_chosen.png");
  ring->setScale(mean);
  // The higher z-order draws the ring over the cells.
  chosenRing_ = layer_.addChild(std::move(ring), 1);
  // Needs the ring and the cells to exist already, since it copies the position of cell 1.
  choose(1);
}

void ProgressBoard::addCell(int letter, Vec2 place) {
  auto cell = Sprite::create("pc_cell_closed.png");
  cell->setPosition(place);
  cell->setScale(shell::meanUnit());
  Sprite* shown = layer_.addChild(std::move(cell));
  cells_[letter] = shown;
  const float width = shown->getContentSize().width;
  const content::LetterContent& forms = content::current().letter(letter);
  const std::string text = forms.capital + forms.small;
  auto label = Label::createWithTTF(text, kFont, 40);
  // The label and the marks are children of the cell, so they are placed in its unscaled space and
  // shrink or grow with it.
  label->setPosition(width / 2, kCellLetterY);
  letters_[letter] = shown->addChild(std::move(label));
  for (int level = 1; level <= progress::kLevels; ++level) {
    auto mark = Sprite::create(markImage(level, false));
    // Subtracting 2.5 centres the four marks: levels 1 to 4 lie -1.5, -0.5, 0.5 and 1.5 steps from
    // the middle.
    mark->setPosition(width / 2 + (level - 2.5f) * kMarkStep, kMarkY);
    marks_[letter][level] = shown->addChild(std::move(mark));
  }
}

// What the four marks stand for, under the grid.
void ProgressBoard::addLegend() {
  for (int level = 1; level <= progress::kLevels; ++level) {
    // The four entries start at x = 120, 270, 420 and 570.
    const float x = kBoardX - 250 + (level - 1) * 150;
    auto mark = Sprite::create(markImage(level, true));
    mark->setPosition(layerX(x) * POSITION_X(), 92 * POSITION_Y());
    layer_.addChild(std::move(mark));
    auto label = Label::createWithTTF(
        content::current().text(shell::activities::ofLevel(level)->markName), kFont, 28);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(layerX(x + 18) * POSITION_X(), 92 * POSITION_Y());
    label->setTextColor(kInk);
    layer_.addChild(std::move(label));
  }
}

std::array<bool, progress::kLetters + 1> ProgressBoard::show(const progress::Progress& progress) {
  const auto open = progress::openLetters(progress);
  int openCount = 0;
  for (int letter = 1; letter <= progress::kLetters; ++letter) {
    openCount += open[letter];
    // Both states are set on every call, so letters that close again after a reset lose their open
    // look too.
    cells_[letter]->setTexture(open[letter] ? "pc_cell_open.png" : "pc_cell_closed.png");
    letters_[letter]->setTextColor(open[letter] ? kInk : kClosedInk);
    for (int level = 1; level <= progress::kLevels; ++level) {
      marks_[letter][level]->setTexture(markImage(level, progress.done[letter][level]));
    }
  }
  openCount_->setString(content::current().text(
      "board.letters_open", {std::to_string(openCount), std::to_string(progress::kLetters)}));
  return open;
}

// The cells are direct children of the layer, so their bounding boxes are in the same space as the
// point. A point between cells gives 0.
int ProgressBoard::letterAt(Vec2 point) const {
  for (int letter = 1; letter <= progress::kLetters; ++letter) {
    if (cells_[letter]->getBoundingBox().containsPoint(point)) return letter;
  }
  return 0;
}

void ProgressBoard::choose(int letter) {
  // Ignoring numbers out of range lets the 0 from letterAt pass through without losing the current
  // choice.
  if (letter < 1 || letter > progress::kLetters) return;
  chosen_ = letter;
  chosenRing_->setPosition(cells_[letter]->getPosition());
}

}  // namespace screens
