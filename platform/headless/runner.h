// The headless runner: runs the game without a window on a virtual clock
// advanced in frames of 1/60 s, feeds it a script of input, and writes the
// trace. This is the interface every scenario test drives.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/geometry.h"

namespace engine::render {
class Renderer;
}
namespace engine::host {
class HostBridge;
}

namespace platform::headless {

// An off-screen drawing target for screenshots, made by the caller (it
// needs a GL context, which this backend does not create itself).
class OffscreenTarget {
 public:
  virtual ~OffscreenTarget() = default;
  virtual engine::render::Renderer& renderer() = 0;
  // Draws the running scene now and writes a PNG of the window's size.
  virtual bool capture(const std::string& pngPath) = 0;
};
using OffscreenFactory =
    std::function<std::unique_ptr<OffscreenTarget>(int width, int height, std::string* error)>;

struct HeadlessOptions {
  std::string scriptPath;  // "-" reads standard input; empty runs no commands
  std::string tracePath;
  std::string storePath;  // empty: a store in memory
  std::string assetsDir;
  std::string screenshotDir = ".";
  engine::Size window{1024, 768};
  std::time_t startTime = 1767225600;  // 2026-01-01 00:00:00 UTC
  uint64_t seed = 1;
  // The host app's classes that the bridge reaches (each answered call is
  // traced); null: none, every lookup fails. Not owned.
  engine::host::HostBridge* hostApp = nullptr;
  long monkeyEvents = 0;  // > 0: after the script, that many random events (monkey_run.h)
};

inline constexpr double kFrameSeconds = 1.0 / 60;

// Returns the process exit status: 0 (also when the game asked to quit,
// which ends the run early), 1 for a monkey finding, or 2 for a bad script
// or trace file.
int runHeadless(engine::Application& app, const HeadlessOptions& options,
                const OffscreenFactory& makeOffscreen);

}  // namespace platform::headless
