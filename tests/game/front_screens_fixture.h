// What the splash, home screen and parental gate tests share: where the
// home controls stand on the screen, when the home screen appears after
// launch, and small readers of the trace and the node dump.
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/frame_script.h"
#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace front_screens {

using testing_support::JsonValue;
using testing_support::kFrame;
using testing_support::RunResult;
using testing_support::sceneShown;
using testing_support::timeOf;

// The home screen replaces the splash 2 s after launch and accepts touches
// 2.9 s after that.
inline constexpr double kHomeShown = 2.0;
inline constexpr double kHomeReady = kHomeShown + 2.9;

// The controls' resting places on the screen, in design units: the home
// layer is squeezed to 0.8 of its width about the middle.
inline constexpr char kPlay[] = "505 335";
inline constexpr char kMoreGames[] = "383 130";
inline constexpr char kSound[] = "634 130";

// The audio events with this "op" (and this "file", when given).
inline std::vector<const JsonValue*> audioEvents(const RunResult& run, const std::string& op,
                                                 const std::string& file = "") {
  std::vector<const JsonValue*> found;
  for (const JsonValue* e : run.ofKind("audio")) {
    if ((*e)["op"].asString() == op && (file.empty() || (*e)["file"].asString() == file)) {
      found.push_back(e);
    }
  }
  return found;
}

// Every node of a dump with this image, in dump order.
inline std::vector<const JsonValue*> nodesWithImage(const JsonValue& dump,
                                                    const std::string& image) {
  std::vector<const JsonValue*> found;
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node["image"].asString() == image) found.push_back(&node);
  }
  return found;
}

// The children of a node in a dump.
inline std::vector<const JsonValue*> childrenOf(const JsonValue& dump, const JsonValue& parent) {
  std::vector<const JsonValue*> found;
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node["parent"].asNumber() == parent["id"].asNumber()) found.push_back(&node);
  }
  return found;
}

// "X Y" of a node's place on the screen, for a script.
inline std::string placeOf(const JsonValue& node) {
  return std::to_string(node["pos"][0].asNumber()) + " " +
         std::to_string(node["pos"][1].asNumber());
}

using Script = testing_support::FrameScript;

}  // namespace front_screens
