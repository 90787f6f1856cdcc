// Shared pieces of the picture-words scenarios: starting the screen, finding
// sounds in the trace and the boxes in a dump, and tapping in the screen
// layer's own coordinates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/frame_script.h"
#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace picture_words_test {

using testing_support::effectsOf;
using testing_support::JsonValue;
using testing_support::kFrame;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::storeSets;
using testing_support::timeOf;

// The trace writes times with six significant digits.
inline constexpr double kTraceTime = 1e-5;
// The runner's default wall clock; the box order is shuffled from it.
inline constexpr std::time_t kDefaultStart = 1767225600;
// A start time whose shuffle leaves every box in the slot of its own number
// (the scenarios run at it unless they say otherwise).
inline constexpr std::time_t kBoxesInOwnSlots = kDefaultStart + 2;
// The touch gate is closed for the first five seconds.
inline constexpr double kGateOpen = 5;

// The screen layer is squeezed horizontally to 0.8 about the window's middle.
inline double worldX(double layerX) { return 512 + (layerX - 512) * 0.8; }
inline double layerX(double worldX) { return 512 + (worldX - 512) / 0.8; }

struct Point {
  double x = 0, y = 0;
};

inline RunResult runWords(const std::string& script, std::time_t startTime = kBoxesInOwnSlots,
                          int letter = 1, RunOptions options = {}) {
  options.args.insert(options.args.end(),
                      {"--screen", "phase_2_words", "--letter", std::to_string(letter), "--level",
                       "2", "--start-time", std::to_string(startTime)});
  return testing_support::runGame(script, options);
}

using Script = testing_support::FrameScript;

// Each time as expected, within the tolerance; for use inside a test.
inline void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected,
                        const std::string& what, double tolerance = kTraceTime) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " #" << i;
  }
}

inline std::vector<const JsonValue*> stops(const RunResult& run) {
  std::vector<const JsonValue*> found;
  for (const JsonValue* e : run.ofKind("audio")) {
    if ((*e)["op"].asString() == "stop") found.push_back(e);
  }
  return found;
}

inline std::string objectPicture(int letter, int box) {
  return "p2_alpha_obj_" + std::to_string(letter) + "_" + std::to_string(box) + ".png";
}

inline std::string objectWord(int letter, int box) {
  return "vocal_alpha_" + std::to_string(letter) + "_" + std::to_string(box) + ".mp3";
}

inline const JsonValue* nodeWithId(const JsonValue& dump, double id) {
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node["id"].asNumber() == id) return &node;
  }
  return nullptr;
}

// Box n is the node that carries object n's picture.
inline const JsonValue* giftBox(const JsonValue& dump, int letter, int box) {
  const JsonValue* object = testing_support::findNode(dump, "image", objectPicture(letter, box));
  return object ? nodeWithId(dump, (*object)["parent"].asNumber()) : nullptr;
}

inline Point centreOf(const JsonValue& node) {
  const JsonValue& b = node["world_box"];
  return {b[0].asNumber() + b[2].asNumber() / 2, b[1].asNumber() + b[3].asNumber() / 2};
}

inline Point boxCentre(const JsonValue& dump, int letter, int box) {
  const JsonValue* node = giftBox(dump, letter, box);
  return node ? centreOf(*node) : Point{};
}

// The slots, left to right, in the screen layer's coordinates.
inline constexpr double kSlotX[] = {0, 185, 511, 837};
inline constexpr double kSlotY = 295;

// The slot (1..3) that box n stands in, 0 if none.
inline int slotOf(const JsonValue& dump, int letter, int box) {
  const double x = layerX(boxCentre(dump, letter, box).x);
  for (int slot = 1; slot <= 3; ++slot) {
    if (std::abs(x - kSlotX[slot]) < 0.5) return slot;
  }
  return 0;
}

// Well inside the letter's picture and inside the home control.
inline constexpr Point kLetter{531, 601};
inline constexpr Point kHome{62, 701};
inline constexpr Point kNext{962, 701};

}  // namespace picture_words_test
