// The grown-ups' corner's progress board: the 26 letters in cells, closed
// ones greyed with a padlock, each with four marks for its activities
// (tracing, picture words, find the letter, guess the object), the count
// of open letters, a legend, and a ring around the chosen letter. It reads
// the progress store the way the letter picker does.
#pragma once

#include <array>

#include "engine/core/node.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "screens/progress_store.h"

namespace screens {

class ProgressBoard {
 public:
  // Builds the board on `layer` (design units of the layer's own space).
  explicit ProgressBoard(engine::Node& layer);

  // Shows `progress` and returns the open letters it gives.
  std::array<bool, progress::kLetters + 1> show(const progress::Progress& progress);
  // The letter whose cell holds `point` (layer space), or 0.
  int letterAt(engine::Vec2 point) const;
  void choose(int letter);
  int chosen() const { return chosen_; }

 private:
  void addCell(int letter, engine::Vec2 place);
  void addLegend();

  engine::Node& layer_;
  engine::render::Label* openCount_ = nullptr;
  engine::render::Sprite* chosenRing_ = nullptr;
  std::array<engine::render::Sprite*, progress::kLetters + 1> cells_{};
  std::array<engine::render::Label*, progress::kLetters + 1> letters_{};
  std::array<std::array<engine::render::Sprite*, progress::kLevels + 1>, progress::kLetters + 1>
      marks_{};
  int chosen_ = 1;
};

}  // namespace screens
