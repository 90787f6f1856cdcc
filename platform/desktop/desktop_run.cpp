#include "platform/desktop/desktop_run.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/host/absent_ad_service.h"
#include "engine/render/gles2/gles2_device.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/file_store.h"
#include "engine/storage/user_data_path.h"
#include "platform/desktop/desktop_events.h"
#include "platform/desktop/gl_attributes.h"
#include "platform/desktop/sdl_audio_device.h"
#include "platform/desktop/sdl_system_ui.h"

namespace platform::desktop {
namespace {
constexpr double kMaxFrameStep = 0.1;

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

int failWith(const char* what, const std::string& why) {
  std::fprintf(stderr, "brightpath: %s: %s\n", what, why.c_str());
  return 1;
}
}  // namespace

int run(engine::Application& app, const DesktopOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return failWith("cannot start the video system", SDL_GetError());
  }
  Window w;
  // The GL library stays loaded until the process ends: SDL unloads the
  // driver with the last window, which leaves the driver's own allocations
  // unreachable.
  SDL_GL_LoadLibrary(nullptr);
  requestGlesContext(app.surfaceAttributes());
  w.window = SDL_CreateWindow("Brightpath", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, options.windowWidth), std::max(1, options.windowHeight),
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window) return failWith("cannot open an OpenGL ES 2 window", SDL_GetError());
  w.context = SDL_GL_CreateContext(w.window);
  if (!w.context) return failWith("no OpenGL ES 2 support", SDL_GetError());
  std::string reason;
  auto device = engine::render::gles2::Gles2Device::create(&reason);
  if (!device) return failWith("OpenGL ES 2 is not usable", reason);
  const bool vsync = SDL_GL_SetSwapInterval(1) == 0;

  int drawableW = 0, drawableH = 0;
  SDL_GL_GetDrawableSize(w.window, &drawableW, &drawableH);
  engine::render::Renderer renderer(*device);
  renderer.setScreenPixelSize(drawableW, drawableH);
  DesktopEvents events(w.window, app);
  SdlAudioDevice audio;
  const std::string settingsPath = options.settingsPath.empty()
                                       ? engine::storage::defaultSettingsPath("brightpath")
                                       : options.settingsPath;
  engine::storage::FileStore store(settingsPath);
  const std::unique_ptr<engine::Clock> clock = engine::makeSystemClock();
  SdlSystemUi systemUi(w.window);
  engine::host::AbsentAdService ads;
  engine::host::NoHostBridge noHostApp;

  engine::runtime::Services services;
  services.view = std::make_unique<engine::View>("Brightpath",
                                                 engine::Size(float(drawableW), float(drawableH)));
  services.assetsRoot = options.assetsFolder;
  services.renderer = &renderer;
  services.audio = &audio;
  services.settings = &store;
  services.clock = clock.get();
  services.ads = &ads;
  services.hostBridge = options.hostApp ? options.hostApp : &noHostApp;
  services.systemUi = &systemUi;
  if (!engine::runtime::start(app, std::move(services), &reason)) {
    return failWith("cannot start", reason);
  }
  engine::Director& director = engine::Director::instance();

  uint64_t last = SDL_GetPerformanceCounter();
  const double frequency = double(SDL_GetPerformanceFrequency());
  bool running = true;
  while (running && !director.isQuitRequested()) {
    SDL_Event event;
    // A hidden window waits for events instead of spinning.
    if (events.inBackground() && SDL_WaitEventTimeout(&event, 100)) running = events.handle(event);
    while (running && !director.isQuitRequested() && SDL_PollEvent(&event)) {
      running = events.handle(event);
    }
    if (!running || director.isQuitRequested()) break;
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = std::min(double(now - last) / frequency, kMaxFrameStep);
    last = now;
    engine::runtime::frame(float(dt));
    SDL_GL_SwapWindow(w.window);
    audio.open();  // once the first frame is up
    if (!vsync) {
      const double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
      const double wait = director.getAnimationInterval() - spent;
      if (wait > 0) SDL_Delay(Uint32(wait * 1000));
    }
  }

  engine::runtime::shutdown();
  return 0;
}

}  // namespace platform::desktop
