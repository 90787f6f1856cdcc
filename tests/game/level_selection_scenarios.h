// Helpers for the level map and letter picker scenarios: runs that start
// on a screen, a prepared progress store, trace look-ups, and the screens'
// horizontal squeeze (their layer is scaled by 0.8 about the window's
// middle, so a point of the layer sits elsewhere in the window).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/file_store.h"
#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace level_selection_test {

using testing_support::effectsOf;
using testing_support::JsonValue;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::sceneShown;
using testing_support::timeOf;

inline constexpr double kSqueeze = 0.8;
// A scene change started by an action's call-back is stamped in the trace
// one frame after the frame it starts in; times measured from such a change
// are accurate to a frame.
inline constexpr double kOneFrame = 1.0 / 60 + 1e-4;  // trace times have 5 decimals

inline double layerToWorldX(double x) { return 512 + (x - 512) * kSqueeze; }
inline double worldToLayerX(double x) { return 512 + (x - 512) / kSqueeze; }

// A script line tapping a point given in the screen layer's own units.
inline std::string tapLayer(double x, double y) {
  return "tap " + std::to_string(layerToWorldX(x)) + " " + std::to_string(y) + "\n";
}
inline std::string tapWorld(double x, double y) {
  return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A run that opens on `screen` at `level`, with the store file if given.
inline RunResult runScreen(const std::string& screen, const std::string& script, int level = 1,
                           const std::string& storePath = {}) {
  RunOptions options;
  options.storePath = storePath;
  options.args = {"--screen", screen, "--level", std::to_string(level)};
  return testing_support::runGame(script, options);
}

// A store file in a fresh folder holding exactly `records`.
inline std::string writeStore(const std::vector<std::pair<std::string, int>>& records) {
  const std::string path = testing_support::makeTempDir() + "/settings";
  engine::storage::FileStore store(path);
  for (const auto& [key, value] : records) store.setIntegerForKey(key, value);
  store.flush();
  return path;
}

inline int countLogLines(const RunResult& run, const std::string& text) {
  int count = 0;
  for (const std::string& line : run.logLines()) count += line == text;
  return count;
}

// Touch-end lines: each one is a touch that reached a screen.
inline int touchesLogged(const RunResult& run, double from, double to) {
  int count = 0;
  for (const JsonValue* e : run.ofKind("log")) {
    const double t = timeOf(e);
    count += t >= from && t <= to && (*e)["text"].asString().rfind("Vec2(", 0) == 0;
  }
  return count;
}

inline const JsonValue& node(const JsonValue& dump, const std::string& image) {
  static const JsonValue none;
  const JsonValue* found = testing_support::findNode(dump, "image", image);
  return found ? *found : none;
}

// World box [x, y, w, h] of a dumped node: its middle.
inline std::pair<double, double> boxMiddle(const JsonValue& n) {
  const JsonValue& box = n["world_box"];
  return {box[0].asNumber() + box[2].asNumber() / 2, box[1].asNumber() + box[3].asNumber() / 2};
}

// A corner control's tap: one click, the change through `kind` in 1 s at
// once, input off from the tap until the new screen shows, and no touch
// reaching any screen meanwhile. Returns the time of the tap.
inline double expectLeftThroughControl(const RunResult& run, const std::string& kind,
                                       const std::string& screen) {
  const auto clicks = effectsOf(run, "Other button.mp3");
  EXPECT_EQ(clicks.size(), 1u);
  if (clicks.empty()) return -1;
  const double tap = timeOf(clicks[0]);
  const auto transitions = run.ofKind("transition");
  EXPECT_EQ(transitions.size(), 1u);
  if (transitions.empty()) return tap;
  EXPECT_EQ((*transitions[0])["kind"].asString(), kind);
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 1);
  EXPECT_NEAR(timeOf(transitions[0]), tap, 1e-6);
  // Off with the tap, off again as the transition starts, on when it ends.
  const auto inputs = run.ofKind("input");
  EXPECT_EQ(inputs.size(), 3u);
  if (inputs.size() == 3) {
    EXPECT_FALSE((*inputs[0])["enabled"].asBool());
    EXPECT_NEAR(timeOf(inputs[0]), tap, 1e-6);
    EXPECT_TRUE((*inputs[2])["enabled"].asBool());
    EXPECT_NEAR(timeOf(inputs[2]), tap + 1, 1e-6);
  }
  EXPECT_NEAR(timeOf(sceneShown(run, screen)), tap + 1, 1e-6);
  // The control's own touch ends a frame after the tap.
  EXPECT_EQ(touchesLogged(run, tap + 0.05, tap + 1), 0);
  EXPECT_TRUE(effectsOf(run, "tap button.mp3").empty());
  return tap;
}

}  // namespace level_selection_test
