#include "platform/hardening/monkey.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/input/event.h"
#include "platform/headless/runner.h"
#include "platform/headless/scene_walk.h"

namespace platform::hardening {

using namespace platform::headless;  // the runner's commands, trace and frame
namespace {

// Node types a child can see and aim at.
bool isTargetType(const char* type) {
  for (const char* name : {"Sprite", "Label", "Canvas", "ParticleSystem"}) {
    if (std::strcmp(type, name) == 0) return true;
  }
  return false;
}

// A node covering more of the design area than this is a backdrop.
constexpr float kBackdropShare = 0.4f;

// Script numbers stay short and replay exactly: a tenth of a unit or second.
double tenth(double value) { return std::round(value * 10) / 10; }

Command command(Command::Kind kind, std::vector<double> numbers = {}, int finger = 0) {
  return Command{kind, std::move(numbers), {}, 0, finger};
}

Command touch(Command::Kind kind, engine::Vec2 at, int finger) {
  return command(kind, {at.x, at.y}, finger);
}

Command wait(double seconds) { return command(Command::Kind::kWait, {seconds}); }

engine::Rect intersection(const engine::Rect& a, const engine::Rect& b) {
  const float minX = std::max(a.minX(), b.minX()), maxX = std::min(a.maxX(), b.maxX());
  const float minY = std::max(a.minY(), b.minY()), maxY = std::min(a.maxY(), b.maxY());
  if (maxX <= minX || maxY <= minY) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

Monkey::Monkey(uint64_t seed, engine::Size designSize)
    : random_(seed ^ 0x6d6f6e6b6579ull), design_{0, 0, designSize.width, designSize.height} {}

double Monkey::uniform(double low, double high) {
  return low + (high - low) * (double(random_.next()) / 4294967296.0);
}

engine::Vec2 Monkey::pointIn(const engine::Rect& area) {
  return {float(tenth(uniform(area.minX(), area.maxX()))),
          float(tenth(uniform(area.minY(), area.maxY())))};
}

engine::Vec2 Monkey::somewhere(double onTarget) {
  if (!targets_.empty() && chance(onTarget)) {
    const auto index = std::min(targets_.size() - 1, size_t(uniform(0, double(targets_.size()))));
    return pointIn(targets_[index]);
  }
  return pointIn(design_);
}

void Monkey::collectTargets(const engine::Scene* shown) {
  targets_.clear();
  if (!shown) return;
  walkScene(*shown, [this](const WalkedNode& walked) {
    // Opacity is the node's own: a transparent node hides only itself.
    if (!walked.shown || walked.node.getOpacity() == 0 || !isTargetType(walked.node.typeName())) {
      return;
    }
    const engine::Rect box = intersection(worldBox(walked), design_);
    const float area = box.size.width * box.size.height;
    // A backdrop is hit by the points aimed anywhere already; aiming at it
    // too would thin out the aim at the things on it.
    if (area > 0 && area <= kBackdropShare * design_.size.width * design_.size.height) {
      targets_.push_back(box);
    }
  });
}

std::vector<Command> Monkey::next(const engine::Scene* shown) {
  collectTargets(shown);
  // Weights out of 100; taps and drags are most of what children do.
  const double pick = uniform(0, 100);
  if (pick < 40) return tap();
  if (pick < 58) return drag();
  if (pick < 64) return scribble();
  if (pick < 67) return hold();
  if (pick < 71) return twoFingers();
  if (pick < 73) return {command(Command::Kind::kKey, {double(engine::input::kKeyBack)})};
  if (pick < 76) return away();
  return pause();
}

std::vector<Command> Monkey::tap() {
  const engine::Vec2 at = somewhere(0.85);
  return {command(Command::Kind::kTap, {at.x, at.y})};
}

std::vector<Command> Monkey::drag() {
  const engine::Vec2 from = somewhere(0.8), to = somewhere(0.6);
  return {command(Command::Kind::kDrag, {from.x, from.y, to.x, to.y, tenth(uniform(0.1, 1.2))})};
}

// A finger wandering over the screen, a turn every few frames.
std::vector<Command> Monkey::scribble() {
  const engine::Vec2 start = somewhere(0.9);
  std::vector<Command> commands{command(Command::Kind::kDown, {start.x, start.y})};
  engine::Vec2 at = start;
  const int turns = 2 + int(uniform(0, 10));
  for (int i = 0; i < turns; ++i) {
    const engine::Rect near = intersection({at.x - 80, at.y - 80, 160, 160}, design_);
    const engine::Vec2 to = chance(0.5) || near.size.width <= 0 ? somewhere(0.9) : pointIn(near);
    const int steps = 2 + int(uniform(0, 8));
    for (int k = 1; k <= steps; ++k) {
      const double f = double(k) / steps;
      commands.push_back(wait(kFrameSeconds));
      commands.push_back(command(Command::Kind::kMove, {tenth(at.x + (to.x - at.x) * f),
                                                        tenth(at.y + (to.y - at.y) * f)}));
    }
    at = to;
  }
  commands.push_back(command(Command::Kind::kUp, {at.x, at.y}));
  return commands;
}

std::vector<Command> Monkey::hold() {
  const engine::Vec2 at = somewhere(0.85);
  return {command(Command::Kind::kDown, {at.x, at.y}), wait(tenth(uniform(0.2, 2.5))),
          command(Command::Kind::kUp, {at.x, at.y})};
}

// A second finger comes down while the first is on the screen; both move,
// then they leave one after the other, either one first, or in one frame.
std::vector<Command> Monkey::twoFingers() {
  const engine::Vec2 at[2] = {somewhere(0.85), somewhere(0.85)};
  const engine::Vec2 to[2] = {somewhere(0.6), somewhere(0.6)};
  std::vector<Command> commands{touch(Command::Kind::kDown, at[0], 0), wait(kFrameSeconds),
                                touch(Command::Kind::kDown, at[1], 1)};
  const int steps = 1 + int(uniform(0, 12));
  for (int k = 1; k <= steps; ++k) {
    commands.push_back(wait(kFrameSeconds));
    const double f = double(k) / steps;
    for (int finger = 0; finger < 2; ++finger) {
      const engine::Vec2 from = at[finger];
      commands.push_back(command(Command::Kind::kMove,
                                 {tenth(from.x + (to[finger].x - from.x) * f),
                                  tenth(from.y + (to[finger].y - from.y) * f)},
                                 finger));
    }
  }
  const int first = chance(0.5) ? 0 : 1;
  commands.push_back(touch(Command::Kind::kUp, to[first], first));
  if (chance(0.7)) commands.push_back(wait(tenth(uniform(0.1, 0.6))));
  commands.push_back(touch(Command::Kind::kUp, to[1 - first], 1 - first));
  return commands;
}

// The app goes to the background and comes back.
std::vector<Command> Monkey::away() {
  return {command(Command::Kind::kBackground), wait(tenth(uniform(0, 3))),
          command(Command::Kind::kForeground)};
}

// Mostly short pauses; now and then one long enough for screens that move
// on by themselves.
std::vector<Command> Monkey::pause() {
  return {wait(chance(0.1) ? tenth(uniform(2, 7)) : tenth(uniform(0.1, 1.5)))};
}

}  // namespace platform::hardening
