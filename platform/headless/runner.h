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
#include "platform/headless/script.h"

namespace engine::render {
class RenderDevice;
class Renderer;
}  // namespace engine::render
namespace engine::host {
class HostBridge;
}
namespace engine::storage {
class FileStore;
class SettingsStore;
}  // namespace engine::storage
namespace engine {
class Scene;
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

class Trace;

// The runner's hold on the launched game, for what plays it beyond the script.
struct ScriptPlayer {
  std::function<void(const Command&)> execute;
  std::function<const engine::Scene*()> shownScene;
  std::function<bool()> quitRequested;  // the game asked to quit: the run ends there
};

// What a run can be extended with from outside this backend (the monkey of
// platform/hardening): it may stand between the game and its store, hears
// of every frame stepped, and may play on after the script.
class RunExtension {
 public:
  virtual ~RunExtension() = default;
  // The store the game is to see over the run's own (`file`: the same store
  // when it is a file). The extension outlives the game's use of it.
  virtual engine::storage::SettingsStore& storeForGame(engine::storage::SettingsStore& store,
                                                       const engine::storage::FileStore* file) {
    (void)file;
    return store;
  }
  virtual void afterFrame() {}
  // Called after the script unless the game asked to quit; returns the
  // run's exit status.
  virtual int afterScript(const ScriptPlayer& player) {
    (void)player;
    return 0;
  }
};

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
  // Frames drawn through this device (not owned) instead of the runner's
  // counting one, redrawing only damage when asked, as a window does.
  // Ignored by a run that takes screenshots.
  engine::render::RenderDevice* device = nullptr;
  bool redrawsOnlyDamage = false;
  // Made once the trace is open; empty: a plain run.
  std::function<std::unique_ptr<RunExtension>(Trace& trace)> extension;
};

inline constexpr double kFrameSeconds = 1.0 / 60;

// Returns the process exit status: 0 (also when the game asked to quit,
// which ends the run early), the extension's status after the script (the
// monkey's 1 for a finding), or 2 for a bad script or trace file.
int runHeadless(engine::Application& app, const HeadlessOptions& options,
                const OffscreenFactory& makeOffscreen);

}  // namespace platform::headless
