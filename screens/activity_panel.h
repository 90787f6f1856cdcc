// The small panel a letter's cell opens in the grown-ups' corner: the
// letter's four activities, each with the day it was first finished, the
// day it was last played and how many times it was finished. Its nodes
// exist only while it is shown.
#pragma once

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "screens/progress_history.h"

namespace screens {

class ActivityPanel {
 public:
  // Shown on `layer` (the corner's squeezed layer) at `z`, over the board.
  ActivityPanel(engine::Node& layer, int z) : layer_(layer), z_(z) {}

  void show(int letter, const history::History& history, engine::DateOrder order);
  void hide();
  bool shown() const { return panel_ != nullptr; }
  // Whether `point` (the layer's space) falls on the shown panel.
  bool contains(engine::Vec2 point) const;

  // What one activity's line says: "first finished 4 Jan 2027, last played
  // 6 Jan 2027, 3 times", "played 6 Jan 2027, not finished yet", "not
  // played yet".
  static std::string activityLine(const history::Activity& activity, engine::DateOrder order);

 private:
  engine::Node& layer_;
  int z_;
  engine::render::Sprite* panel_ = nullptr;
};

}  // namespace screens
