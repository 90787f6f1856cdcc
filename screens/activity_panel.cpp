/*
 * Builds the panel as one sprite on the corner's layer, with the title, marks and text lines as
 * its children, so that removing the sprite takes the whole panel away. The layer owns the sprite
 * and panel_ only points to it; a null panel_ is what means "not shown". Showing a letter begins
 * by hiding the panel before it, so one panel at most is up, and its text is a snapshot of the
 * history passed in.
 */
#include "screens/activity_panel.h"

#include <string>

#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "screens/corner_dates.h"
#include "screens/corner_layout.h"
#include "shell/content_pack.h"
#include "shell/layout.h"

using engine::render::Label;
using engine::render::Sprite;

namespace screens {
namespace {

// Over the board's grid (the board is at x 370 on the screen).
constexpr float kPanelX = 370, kPanelY = 330;
// Inside the panel, in its picture's pixels (stored 1.25 times wider than
// it shows): the title's line, then a row of 62 per activity.
constexpr float kTitleDrop = 42, kFirstRowDrop = 104, kRowStep = 62;
// 46 and 70 are distances as seen on the screen; times 1.25 they become 57.5 and 87.5 in the
// picture, which the layer's squeeze to 0.8 brings back.
constexpr float kMarkX = 46 * 1.25f, kTextX = 70 * 1.25f;
// Indexed by level - 1, so the order is that of the levels and there must be a name for each of
// progress::kLevels.
constexpr const char* const kActivityNames[] = {"panel.tracing", "panel.words", "panel.find",
                                                "panel.guess"};

std::string words(std::string_view key, std::initializer_list<std::string_view> values = {}) {
  return content::current().text(key, values);
}

std::string times(int count) {
  return count == 1 ? words("panel.once") : words("panel.times", {std::to_string(count)});
}

}  // namespace

// A zero day or count means "not recorded", and the first field that is set decides the wording.
// With firstDay 0 and lastDay set the line says "not finished yet", whatever the count.
std::string ActivityPanel::activityLine(const history::Activity& activity,
                                        engine::DateOrder order) {
  if (activity.firstDay != 0) {
    std::string line = "first finished " + dayText(activity.firstDay, order);
    if (activity.lastDay != 0) line += ", last played " + dayText(activity.lastDay, order);
    if (activity.timesFinished != 0) line += ", " + times(activity.timesFinished);
    return line;
  }
  if (activity.lastDay != 0)
    return "played " + dayText(activity.lastDay, order) + ", not finished yet";
  if (activity.timesFinished != 0) return "finished " + times(activity.timesFinished);
  return "not played yet";
}

void ActivityPanel::show(int letter, const history::History& history, engine::DateOrder order) {
  // Comes before the range check, so a letter out of range still closes an open panel.
  hide();
  if (letter < 1 || letter > progress::kLetters) return;
  const float x = POSITION_X(), y = POSITION_Y();
  auto panel = Sprite::create("pc_panel.png");
  // layerX(370) is 512 - 142 * 1.25 = 334.5, which the squeezed layer shows at 370.
  panel->setPosition(layerX(kPanelX) * x, kPanelY * y);
  panel->setScale(shell::meanUnit());
  Sprite* shown = layer_.addChild(std::move(panel), z_);
  panel_ = shown;
  const float middleX = shown->getContentSize().width / 2;
  const float top = shown->getContentSize().height;

  const content::LetterContent& forms = content::current().letter(letter);
  const std::string name = forms.capital + " " + forms.small;
  auto title = Label::createWithTTF(name, kCornerFont, 44);
  title->setPosition(middleX, top - kTitleDrop);
  title->setTextColor(kCornerInk);
  shown->addChild(std::move(title));
  for (int level = 1; level <= progress::kLevels; ++level) {
    const history::Activity& activity = history[letter][level];
    // Rows go down from the picture's top: level 1 lies 104 below it, level 4 lies 104 + 3 * 62 =
    // 290 below.
    const float rowY = top - kFirstRowDrop - (level - 1) * kRowStep;
    auto mark =
        Sprite::create(activity.firstDay != 0 ? "pc_mark_done_" + std::to_string(level) + ".png"
                                              : std::string("pc_mark_todo.png"));
    mark->setPosition(kMarkX, rowY);
    shown->addChild(std::move(mark));
    auto heading = Label::createWithTTF(words(kActivityNames[level - 1]), kCornerFont, 28);
    // The heading stands on rowY by its lower left corner and the line hangs 2 under it by its
    // upper left, so neither text's height moves the other.
    heading->setAnchorPoint({0, 0});
    heading->setPosition(kTextX, rowY);
    heading->setTextColor(kCornerInk);
    shown->addChild(std::move(heading));
    auto line = Label::createWithTTF(activityLine(activity, order), kCornerFont, 25);
    line->setAnchorPoint({0, 1});
    line->setPosition(kTextX, rowY - 2);
    line->setTextColor({0x5A, 0x5A, 0x6A});
    shown->addChild(std::move(line));
  }
}

bool ActivityPanel::contains(engine::Vec2 point) const {
  return panel_ && panel_->getBoundingBox().containsPoint(point);
}

void ActivityPanel::hide() {
  if (!panel_) return;
  panel_->removeFromParent();
  panel_ = nullptr;
}

}  // namespace screens
