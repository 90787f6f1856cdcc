#include "platform/desktop/desktop_run.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/host/absent_ad_service.h"
#include "engine/render/gles2/gles2_device.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/earlier_stores.h"
#include "engine/storage/file_store.h"
#include "engine/storage/user_data_path.h"
#include "platform/desktop/desktop_events.h"
#include "platform/desktop/display_check.h"
#include "platform/desktop/first_pages_ahead.h"
#include "platform/desktop/frame_pacer.h"
#include "platform/desktop/gl_attributes.h"
#include "platform/desktop/memory_return.h"
#include "platform/desktop/sdl_audio_device.h"
#include "platform/desktop/sdl_system_ui.h"
#include "platform/signals/quit_signals.h"

namespace platform::desktop {
namespace {
constexpr double kMaxFrameStep = 0.1;
// How long a hidden window waits for an event before looking at the quit
// signals again.
constexpr int kHiddenWaitMilliseconds = 100;

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // Not the audio subsystem: quitting it waits for SDL's audio threads. The
    // audio device quits it itself, or leaves it to the process's exit.
    SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~Uint32(SDL_INIT_AUDIO));
  }
};

constexpr const char* kNoDisplayAdvice = "; run it under a desktop session, or use --headless";

int failWith(const char* what, const std::string& why) {
  std::fprintf(stderr, "brightpath: %s: %s\n", what, why.c_str());
  return 1;
}

// The display's refresh rate where the window is, 0 when unknown.
int refreshRate(SDL_Window* window) {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

double seconds(uint64_t counter) { return double(counter) / double(SDL_GetPerformanceFrequency()); }

// The X library ends the process itself when the display goes away (the
// end of a session): what the store holds unsaved is written on the way out.
engine::storage::FileStore* unsavedAtExit = nullptr;
engine::storage::FileStore* unsavedHistoryAtExit = nullptr;
void saveAtExit() {
  if (unsavedAtExit) unsavedAtExit->flush();
  if (unsavedHistoryAtExit) unsavedHistoryAtExit->flush();
}
// Points the exit hook at the stores while they live.
struct SaveAtExit {
  SaveAtExit(engine::storage::FileStore& store, engine::storage::FileStore& history) {
    static const bool registered = std::atexit(saveAtExit) == 0;
    if (!registered) return;
    unsavedAtExit = &store;
    unsavedHistoryAtExit = &history;
  }
  ~SaveAtExit() { unsavedAtExit = unsavedHistoryAtExit = nullptr; }
};

// The history file: "history" beside the settings file in the state
// folder, or "<FILE>.history" beside a settings file the user named.
std::string historyPath(const std::string& settingsPath, bool named) {
  if (named) return settingsPath + ".history";
  return std::filesystem::path(settingsPath).replace_filename("history").string();
}

void sleepFor(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
}  // namespace

int run(engine::Application& app, const DesktopOptions& options) {
  returnLargeBlocksAtFree();
  // First, before SDL, the GL driver or the mixer start threads of their own.
  signals::QuitSignals::block();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const bool named = displayNamed();
  if (!named) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
  // SDL's X11 start reads the input method's compose table a character at a
  // time, which the C library does without locks only while the process has
  // one thread: the signal watcher starts after it.
  const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  signals::QuitSignals quitSignals([](int) {
    // Wakes a hidden window's wait; the main loop reads the request itself.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  Window w;
  if (const auto reason = missingDisplay())
    return failWith("no display", *reason + kNoDisplayAdvice);
  if (!started) return failWith("cannot start the video system", SDL_GetError());
  // Decoded while the window and GL come up.
  FirstPagesAhead firstPages(options.assetsFolder);
  SdlAudioDevice audio;
  // The GL library stays loaded until the process ends: SDL unloads the
  // driver with the last window, which leaves the driver's own allocations
  // unreachable.
  SDL_GL_LoadLibrary(nullptr);
  requestGlesContext(app.surfaceAttributes());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w.window =
      SDL_CreateWindow("Brightpath", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, options.windowWidth), std::max(1, options.windowHeight), flags);
  if (!w.window) return failWith("cannot open an OpenGL ES 2 window", SDL_GetError());
  w.context = SDL_GL_CreateContext(w.window);
  if (!w.context) return failWith("no OpenGL ES 2 support", SDL_GetError());
  std::string reason;
  auto device = engine::render::gles2::Gles2Device::create(
      &reason, engine::render::gles2::ProgramBuilding::kOnFirstUse);
  if (!device) return failWith("OpenGL ES 2 is not usable", reason);
  // Swaps may wait for the display or not, whatever this answers: the pacer
  // measures instead.
  SDL_GL_SetSwapInterval(1);

  int drawableW = 0, drawableH = 0;
  SDL_GL_GetDrawableSize(w.window, &drawableW, &drawableH);
  engine::render::Renderer renderer(*device);
  renderer.setRedrawsOnlyDamage(true);
  renderer.setScreenPixelSize(drawableW, drawableH);
  DesktopEvents events(w.window, app);
  engine::storage::SettingsLocation settings{options.settingsPath, {}};
  if (settings.path.empty()) settings = engine::storage::settingsLocation("brightpath");
  engine::storage::FileStore store(settings.path);
  engine::storage::FileStore history(historyPath(settings.path, !options.settingsPath.empty()));
  const SaveAtExit saveAtExitWhileRunning(store, history);
  const std::unique_ptr<engine::Clock> clock = engine::makeSystemClock();
  SdlSystemUi systemUi(w.window, [&quitSignals] { return quitSignals.requested(); });
  engine::host::AbsentAdService ads;
  engine::host::NoHostBridge noHostApp;

  engine::runtime::Services services;
  services.view = std::make_unique<engine::View>("Brightpath",
                                                 engine::Size(float(drawableW), float(drawableH)));
  services.assetsRoot = options.assetsFolder;
  services.renderer = &renderer;
  services.audio = &audio;
  services.settings = &store;
  services.history = &history;
  services.clock = clock.get();
  services.ads = &ads;
  services.hostBridge = options.hostApp ? options.hostApp : &noHostApp;
  services.systemUi = &systemUi;
  if (!engine::runtime::start(app, std::move(services), &reason)) {
    return failWith("cannot start", reason);
  }
  // Once the game has named its rising keys, before any screen reads progress.
  engine::storage::takeInEarlierStores(store, settings.earlier);
  firstPages.handOver();
  engine::Director& director = engine::Director::instance();

  FramePacer pacer;
  ReturnAfterSceneChange returnMemory;
  uint64_t last = SDL_GetPerformanceCounter();
  bool running = true;
  const auto ending = [&] {
    return !running || director.isQuitRequested() || quitSignals.requested();
  };
  while (!ending()) {
    audio.finishOpening();  // takes the device over once it has opened
    SDL_Event event;
    if (events.inBackground()) {
      // A hidden or minimised window draws nothing: it waits for the event
      // that shows it again.
      if (SDL_WaitEventTimeout(&event, kHiddenWaitMilliseconds)) running = events.handle(event);
      pacer.restart();
      last = SDL_GetPerformanceCounter();
      continue;
    }
    while (!ending() && SDL_PollEvent(&event)) running = events.handle(event);
    if (ending()) break;
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = std::min(seconds(now - last), kMaxFrameStep);
    last = now;
    engine::runtime::frame(float(dt));
    SDL_GL_SwapWindow(w.window);
    returnMemory.frameEnded(director.isInTransition() ? nullptr : director.getRunningScene());
    // Once the first frame is up, the audio device opens on a thread of its
    // own (later calls do nothing): its libraries and SDL's then load while
    // no GL library does (the dynamic loader loads one at a time).
    audio.startOpening();
    pacer.setInterval(std::max(director.getAnimationInterval(),
                               FramePacer::displayInterval(refreshRate(w.window))));
    sleepFor(pacer.framePresented(seconds(SDL_GetPerformanceCounter())));
  }
  if (quitSignals.requested()) {
    engine::logInfo("quit: signal %d; saving and ending", quitSignals.signal());
  }

  // Whatever ended the run, what is not yet in the settings file is saved
  // once the scenes are gone.
  engine::runtime::shutdown();
  store.flush();
  history.flush();
  audio.releaseForExit();  // ending never waits for SDL's audio threads
  return 0;
}

}  // namespace platform::desktop
