#include "platform/headless/runner.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/file_store.h"
#include "engine/storage/memory_store.h"
#include "platform/headless/node_dump.h"
#include "platform/headless/recording_ad_service.h"
#include "platform/headless/recording_audio_device.h"
#include "platform/headless/recording_host_bridge.h"
#include "platform/headless/script.h"
#include "platform/headless/scripted_system_ui.h"
#include "platform/headless/trace.h"
#include "platform/headless/traced_settings_store.h"
#include "platform/headless/virtual_clock.h"
#include "platform/signals/quit_signals.h"

namespace platform::headless {
namespace {

using engine::json::number;
using engine::json::quote;

// SIGTERM, SIGINT and SIGHUP during a run end it after the frame in
// progress; the run's own, while it runs.
const signals::QuitSignals* quitSignals = nullptr;

// Turns the director's callbacks into trace events. Values go into the trace line as raw JSON, so
// strings must be quoted here while numbers and booleans are passed bare.
class TraceObserver final : public engine::DirectorObserver {
 public:
  explicit TraceObserver(Trace& trace) : trace_(trace) {}
  void sceneShown(const engine::Scene& scene) override {
    trace_.event("scene", {{"name", quote(scene.getName())}});
  }
  void transitionStarted(engine::TransitionKind kind, float duration) override {
    trace_.event("transition",
                 {{"kind", quote(engine::transitionName(kind))}, {"duration", number(duration)}});
  }
  void inputSwitched(bool enabled) override {
    trace_.event("input", {{"enabled", enabled ? "true" : "false"}});
  }

 private:
  Trace& trace_;
};

// Runs the script's commands against the launched game.
class Session {
 public:
  // Keeps references to all but the last two arguments, so those objects must outlive the session.
  // `offscreen` may be null, and `offscreenError` then becomes the reason written for a skipped
  // screenshot.
  Session(engine::Application& app, Trace& trace, VirtualClock& clock, ScriptedSystemUi& ui,
          const HeadlessOptions& options, OffscreenTarget* offscreen, std::string offscreenError)
      : app_(app),
        trace_(trace),
        clock_(clock),
        ui_(ui),
        options_(options),
        offscreen_(offscreen),
        offscreenError_(std::move(offscreenError)) {}

  // Runs the commands until the script ends or the game asks to quit.
  void run(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
      if (quitRequested()) break;
      execute(command);
    }
    // Only the game's own request is written here. A quit signal also ends the loop, but its
    // event, which names the signal, is written by runHeadless.
    if (engine::Director::instance().isQuitRequested()) trace_.event("quit", {});
  }

  // Called after every frame stepped.
  void setFrameHook(std::function<void()> hook) { afterFrame_ = std::move(hook); }

 private:
  void frames(long count) {
    // Quitting is checked before each frame, so a long wait stops after the frame in which the
    // quit came.
    for (long i = 0; i < count && !quitRequested(); ++i) {
      ++frame_;
      // Time is worked out from the frame count, not summed, so rounding errors do not build up:
      // frame 90 is at 1.5 s. The trace and the clock are set before the frame runs, so what the
      // game does in it carries that frame's time.
      const double t = double(frame_) * kFrameSeconds;
      trace_.setTime(t);
      clock_.setElapsed(t);
      engine::runtime::frame(float(kFrameSeconds));
      if (afterFrame_) afterFrame_();
    }
  }

  // Rounds to the nearest whole frame: 0.5 s gives 30 frames, while 0.005 s is 0.3 of a frame and
  // gives none.
  static long framesFor(double seconds) { return std::lround(seconds / kFrameSeconds); }

  // Script coordinates have their origin at the bottom left. With no view the height is taken as
  // 768 and y is flipped, so (100, 700) becomes (100, 68).
  engine::Vec2 toWindow(double x, double y) const {
    engine::Director& director = engine::Director::instance();
    const engine::Vec2 world{float(x), float(y)};
    engine::View* view = director.getOpenGLView();
    return view ? view->worldToWindow(world) : engine::Vec2{world.x, 768 - world.y};
  }

 public:
  // The game asked to quit, or a quit signal arrived.
  static bool quitRequested() {
    // Static, so that it can be asked without a session. The signal pointer is null outside a run,
    // hence the check before it is used.
    return engine::Director::instance().isQuitRequested() ||
           (quitSignals && quitSignals->requested());
  }

  // Carries out one command, from the script or from an extension. The numbers are read by
  // position without a check, so the command must hold as many as its kind needs. Apart from wait,
  // tap and drag no command steps a frame, so its events carry the time of the last frame stepped.
  void execute(const Command& command) {
    engine::input::EventDispatcher& input = engine::input::dispatcher();
    const auto& n = command.numbers;
    // Each finger is a touch of its own, numbered as the script numbers it.
    const int touch = command.finger;
    switch (command.kind) {
      case Command::Kind::kWait:
        frames(framesFor(n[0]));
        break;
      case Command::Kind::kDown:
        input.touchBegan(touch, toWindow(n[0], n[1]));
        break;
      case Command::Kind::kMove:
        input.touchMoved(touch, toWindow(n[0], n[1]));
        break;
      case Command::Kind::kUp:
        input.touchEnded(touch, toWindow(n[0], n[1]));
        break;
      case Command::Kind::kTap:
        input.touchBegan(touch, toWindow(n[0], n[1]));
        // One frame passes between press and release, so the game gets to run with the finger
        // down.
        frames(1);
        input.touchEnded(touch, toWindow(n[0], n[1]));
        break;
      case Command::Kind::kDrag: {
        input.touchBegan(touch, toWindow(n[0], n[1]));
        // At least one step, so even a drag of 0 s moves the finger. A drag from x 0 to 100 in
        // 0.05 s takes 3 steps, with moves to about 33.3, 66.7 and 100, each sent after its frame.
        const long steps = std::max(1L, framesFor(n[4]));
        for (long k = 1; k <= steps && !quitRequested(); ++k) {
          frames(1);
          const double f = double(k) / double(steps);
          input.touchMoved(touch, toWindow(n[0] + (n[2] - n[0]) * f, n[1] + (n[3] - n[1]) * f));
        }
        // Sent even when quitting cut the loop short, so the touch does not stay down.
        input.touchEnded(touch, toWindow(n[2], n[3]));
        break;
      }
      case Command::Kind::kKey:
        input.keyPressed(int(n[0]));
        input.keyReleased(int(n[0]));
        break;
      case Command::Kind::kBackground:
        app_.applicationDidEnterBackground();
        break;
      case Command::Kind::kForeground:
        app_.applicationWillEnterForeground();
        break;
      case Command::Kind::kDump:
        // With no scene running, nothing is written.
        if (engine::Scene* scene = shownScene()) dumpScene(*scene, trace_);
        break;
      case Command::Kind::kScreenshot:
        screenshot(command.name);
        break;
      case Command::Kind::kAnswer:
        ui_.setAnswer(command.name == "yes");
        break;
    }
  }

  // The scene a player sees as current: during a transition, the old one.
  static engine::Scene* shownScene() {
    engine::Director& director = engine::Director::instance();
    if (director.isInTransition()) {
      // The cast relies on the director running a TransitionScene whenever it reports a
      // transition. A transition without an old scene falls back to the new one.
      auto* transition = static_cast<engine::TransitionScene*>(director.getRunningScene());
      return transition->outScene() ? transition->outScene() : transition->inScene();
    }
    return director.getRunningScene();
  }

 private:
  void screenshot(const std::string& name) {
    // A screenshot that cannot be taken does not fail the run: the trace records it as skipped,
    // with the reason.
    if (!offscreen_) {
      trace_.event(
          "screenshot",
          {{"name", quote(name)}, {"skipped", "true"}, {"reason", quote(offscreenError_)}});
      return;
    }
    const std::string path = options_.screenshotDir + "/" + name + ".png";
    const bool ok = offscreen_->capture(path);
    trace_.event("screenshot",
                 {{"name", quote(name)}, {"file", quote(path)}, {"ok", ok ? "true" : "false"}});
  }

 private:
  engine::Application& app_;
  Trace& trace_;
  VirtualClock& clock_;
  ScriptedSystemUi& ui_;
  const HeadlessOptions& options_;
  OffscreenTarget* offscreen_;
  std::string offscreenError_;
  // Counts on across commands, including those an extension plays after the script, so virtual
  // time never goes back.
  long frame_ = 0;
  std::function<void()> afterFrame_;
};

// Fills `commands` from the file, or from standard input for "-". An empty path succeeds and
// leaves them as they are; failures are printed on standard error.
bool readScript(const std::string& path, std::vector<Command>& commands) {
  if (path.empty()) return true;
  ScriptError error;
  bool parsed = false;
  if (path == "-") {
    parsed = parseScript(std::cin, commands, error);
  } else {
    std::ifstream in(path);
    if (!in) {
      std::cerr << "brightpath: cannot read script " << path << "\n";
      return false;
    }
    parsed = parseScript(in, commands, error);
  }
  if (!parsed) std::cerr << "brightpath: " << error.message << "\n";
  return parsed;
}

bool wantsScreenshots(const std::vector<Command>& commands) {
  for (const Command& c : commands) {
    if (c.kind == Command::Kind::kScreenshot) return true;
  }
  return false;
}

}  // namespace

int runHeadless(engine::Application& app, const HeadlessOptions& options,
                const OffscreenFactory& makeOffscreen) {
  std::vector<Command> commands;
  // Parsed before the trace is opened, because opening truncates the file: a bad script leaves an
  // earlier trace untouched.
  if (!readScript(options.scriptPath, commands)) return 2;

  Trace trace(options.tracePath);
  if (!options.tracePath.empty() && !trace.isOpen()) {
    std::cerr << "brightpath: cannot write trace " << options.tracePath << "\n";
    return 2;
  }
  // Before anything starts threads (the off-screen video driver does), so
  // that every thread leaves these signals to the watcher.
  signals::QuitSignals signalWatch;
  quitSignals = &signalWatch;

  // The sink holds a reference to the local trace, so each return after this point must first
  // replace it with an empty one.
  engine::setLogSink([&trace](std::string_view line) {
    trace.event("log", {{"text", quote(line)}});
  });

  const std::unique_ptr<RunExtension> extension =
      options.extension ? options.extension(trace) : nullptr;
  RecordingAudioDevice audio(trace);
  VirtualClock clock(options.startTime, options.seed);
  std::unique_ptr<engine::storage::SettingsStore> store;
  if (options.storePath.empty()) {
    store = std::make_unique<engine::storage::MemoryStore>();
  } else {
    store = std::make_unique<engine::storage::FileStore>(options.storePath);
  }
  // Calls pass from the game through the tracing store, then the extension's store if it supplies
  // one, to the real store. The cast gives null for a store in memory, which tells the extension
  // there is no file.
  engine::storage::SettingsStore* gameStore = store.get();
  if (extension) {
    gameStore = &extension->storeForGame(
        *store, dynamic_cast<const engine::storage::FileStore*>(store.get()));
  }
  TracedSettingsStore tracedStore(*gameStore, trace);
  // The record of play: "<store>.history" beside a store file, else in memory.
  std::unique_ptr<engine::storage::SettingsStore> historyStore;
  if (options.storePath.empty()) {
    historyStore = std::make_unique<engine::storage::MemoryStore>();
  } else {
    historyStore = std::make_unique<engine::storage::FileStore>(options.storePath + ".history");
  }
  // The extension is not offered this store; its events are told apart by the name "history".
  TracedSettingsStore tracedHistory(*historyStore, trace, "history");
  TraceObserver observer(trace);
  RecordingAdService ads(trace);
  RecordingHostBridge hostBridge(options.hostApp, trace);
  ScriptedSystemUi systemUi(trace);

  // Every frame is drawn through the counting device, so the whole draw
  // path (glyphs rasterised, clipping, canvases, particles) runs in every
  // run. Only a run that takes screenshots draws with GL, and then only the
  // frames it captures: drawing the others off-screen would cost a software
  // rasteriser's time and memory for pictures nobody sees. Its canvases
  // still take their paint when the game paints.
  std::unique_ptr<engine::render::Renderer> renderer;
  std::unique_ptr<OffscreenTarget> offscreen;
  // This text stands when the caller gave no factory; a factory gets the string to put its own
  // error in.
  std::string offscreenError = "no off-screen renderer in this build";
  if (wantsScreenshots(commands) && makeOffscreen) {
    offscreen =
        makeOffscreen(int(options.window.width), int(options.window.height), &offscreenError);
  }

  engine::runtime::Services services;
  services.view = std::make_unique<engine::View>("Brightpath", options.window);
  services.assetsRoot = options.assetsDir.empty() ? "." : options.assetsDir;
  services.assetMissing = [&trace](const std::string& file) {
    trace.event("asset_missing", {{"file", quote(file)}});
  };
  // Either the off-screen target supplies the renderer or one is made here, never both, which is
  // why `options.device` has no effect in a run with screenshots.
  if (offscreen) {
    offscreen->renderer().setDrawsFrames(false);
  } else {
    renderer = options.device ? std::make_unique<engine::render::Renderer>(*options.device)
                              : std::make_unique<engine::render::Renderer>();
    renderer->setScreenPixelSize(int(options.window.width), int(options.window.height));
    renderer->setRedrawsOnlyDamage(options.redrawsOnlyDamage);
  }
  services.renderer = offscreen ? &offscreen->renderer() : renderer.get();
  services.audio = &audio;
  services.settings = &tracedStore;
  services.history = &tracedHistory;
  services.clock = &clock;
  services.ads = &ads;
  services.hostBridge = &hostBridge;
  services.systemUi = &systemUi;
  services.observer = &observer;
  std::string error;
  if (!engine::runtime::install(std::move(services), &error)) {
    std::cerr << "brightpath: " << error << "\n";
    quitSignals = nullptr;
    engine::setLogSink({});
    return 2;
  }

  Session session(app, trace, clock, systemUi, options, offscreen.get(), offscreenError);
  if (extension) session.setFrameHook([&extension] { extension->afterFrame(); });
  engine::runtime::launch(app);
  session.run(commands);
  int status = 0;
  // Skipped once the run is quitting, which leaves the status at 0 unless a signal sets it below.
  if (extension && !Session::quitRequested()) {
    // The extension's commands go through the same session, so they carry on from the script's
    // frame count and touches.
    status =
        extension->afterScript({[&session](const Command& c) { session.execute(c); },
                                [] { return Session::shownScene(); }, &Session::quitRequested});
  }

  if (signalWatch.requested()) {
    // Ended from outside: what the game set is saved first, as a game that
    // quits saves.
    tracedHistory.flush();
    tracedStore.flush();
    trace.event("quit",
                {{"signal", quote("SIG" + std::string(sigabbrev_np(signalWatch.signal())))}});
    // Replaces any status from the extension with 128 plus the signal's number: SIGTERM, 15, gives
    // 143.
    status = 128 + signalWatch.signal();
  }
  // Shut down while the renderer and the other services still exist, since the runtime was given
  // plain pointers to them. The log sink goes last, so lines logged during shutdown still reach
  // the trace.
  engine::runtime::shutdown();
  offscreen.reset();
  renderer.reset();
  quitSignals = nullptr;
  engine::setLogSink({});
  return status;
}

}  // namespace platform::headless
