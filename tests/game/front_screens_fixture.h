// What the splash, home screen and parental gate tests share: where the
// home controls stand on the screen, when the home screen appears after
// launch, and small readers of the trace and the node dump.
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace front_screens {

using testing_support::JsonValue;
using testing_support::RunResult;

// The home screen replaces the splash 2 s after launch and accepts touches
// 2.9 s after that.
inline constexpr double kHomeShown = 2.0;
inline constexpr double kHomeReady = kHomeShown + 2.9;
inline constexpr double kFrame = 1.0 / 60;

// The controls' resting places on the screen, in design units: the home
// layer is squeezed to 0.8 of its width about the middle.
inline constexpr char kPlay[] = "505 335";
inline constexpr char kMoreGames[] = "383 130";
inline constexpr char kSound[] = "634 130";

inline double timeOf(const JsonValue* event) { return event ? (*event)["t"].asNumber() : -1; }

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

inline const JsonValue* sceneShown(const RunResult& run, const std::string& name) {
  return run.first([&](const JsonValue& e) {
    return e["ev"].asString() == "scene" && e["name"].asString() == name;
  });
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

// A script written against the virtual clock, in whole frames as the
// runner counts them: `at` waits until a time after launch, a tap takes
// one frame, and `now` says when the next command happens.
class Script {
 public:
  Script& at(double t) {
    const long target = std::lround(t / kFrame);
    if (target > frame_) text_ += "wait " + std::to_string(double(target - frame_) * kFrame) + "\n";
    frame_ = std::max(frame_, target);
    return *this;
  }
  Script& wait(double seconds) { return at(now() + seconds); }
  Script& tap(const std::string& place) {
    text_ += "tap " + place + "\n";
    ++frame_;
    return *this;
  }
  // Script lines as they are, counting the frames they take (waits, taps
  // and drags take time; dump, key, down, up and screenshot none).
  Script& then(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string command;
      words >> command;
      double n[5] = {};
      if (command == "wait" && words >> n[0]) frame_ += std::lround(n[0] / kFrame);
      if (command == "tap") ++frame_;
      if (command == "drag" && words >> n[0] >> n[1] >> n[2] >> n[3] >> n[4]) {
        frame_ += std::max(1L, std::lround(n[4] / kFrame));
      }
    }
    text_ += lines;
    if (!lines.empty() && lines.back() != '\n') text_ += "\n";
    return *this;
  }
  double now() const { return double(frame_) * kFrame; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  long frame_ = 0;
};

}  // namespace front_screens
