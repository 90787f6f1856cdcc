#include "platform/web/web_run.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/host/absent_ad_service.h"
#include "engine/render/gles2/gles2_device.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "platform/web/js_bridge.h"
#include "platform/web/local_storage_store.h"
#include "platform/web/web_asset_arrival.h"
#include "platform/web/web_audio_device.h"
#include "platform/web/web_events.h"
#include "platform/web/web_system_ui.h"

namespace platform::web {
namespace {
constexpr double kMaxFrameStep = 0.1;
constexpr int kFramesBetweenErrorChecks = 60;

class PageObserver final : public engine::DirectorObserver {
 public:
  void sceneShown(const engine::Scene& scene) override {
    brightpath_page_scene_shown(scene.getName().c_str());
  }
};

// Everything the running game uses, alive until the page goes.
struct Session {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::unique_ptr<engine::render::gles2::Gles2Device> device;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::unique_ptr<WebAudioDevice> audio;
  std::unique_ptr<LocalStorageStore> store;
  std::unique_ptr<LocalStorageStore> history;
  std::unique_ptr<engine::Clock> clock;
  engine::host::AbsentAdService ads;
  engine::host::NoHostBridge noHostApp;
  std::unique_ptr<WebSystemUi> systemUi;
  WebAssetArrival arrival;
  std::unique_ptr<WebEvents> events;
  PageObserver observer;
  double lastFrame = 0;  // seconds
  bool running = false;
};

Session& session() {
  // Static because the frame callback still needs it after start() has returned.
  static Session instance;
  return instance;
}

double nowSeconds() { return emscripten_get_now() / 1000.0; }

void stop() {
  Session& s = session();
  if (!s.running) return;
  s.running = false;  // the animation frame loop ends with this frame
  s.store->flush();
  s.history->flush();
  engine::runtime::audio().stopAllEffects();
  engine::runtime::audio().stopBackgroundMusic();
  s.audio->setSuspended(true);
  brightpath_page_goodbye();
}

void frame() {
  Session& s = session();
  engine::Director& director = engine::Director::instance();
  // A quit asked for in an input event ends the run before another frame.
  if (director.isQuitRequested()) {
    stop();
    return;
  }
  const double now = nowSeconds();
  const double dt = std::clamp(now - s.lastFrame, 0.0, kMaxFrameStep);
  // Updated even for hidden pages, so hidden time never piles up into one step.
  s.lastFrame = now;
  if (s.events->hidden()) return;
  s.events->fitCanvasToWindow();
  engine::runtime::frame(float(dt));
  brightpath_page_frame_drawn(dt);
  // A quit asked for during this frame takes effect now, without waiting for the next callback.
  if (director.isQuitRequested()) stop();
}

void onVisibility(bool hidden) {
  Session& s = session();
  s.audio->setSuspended(hidden);
  // The last moment a phone's browser surely gives before it may end the page.
  if (hidden) {
    s.store->flush();
    s.history->flush();
  }
  s.lastFrame = nowSeconds();
}

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE createContext(const std::string& canvas,
                                              const engine::SurfaceAttributes& wanted) {
  // shell/browser_check.js has made the context with these attributes
  // already; a change here goes there too.
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  // An opaque canvas: the page behind it never shows through.
  attributes.alpha = false;
  attributes.depth = wanted.depth > 0;
  attributes.stencil = wanted.stencil > 0;
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  // The device uses no extension; turning every one on costs the first
  // frame tens of milliseconds.
  attributes.enableExtensionsByDefault = false;
  return emscripten_webgl_create_context(canvas.c_str(), &attributes);
}

bool fail(const std::string& why) {
  engine::logError("brightpath: %s", why.c_str());
  brightpath_page_failed(why.c_str());
  return false;
}
}  // namespace

bool prepareContext(const engine::SurfaceAttributes& wanted, const WebOptions& options) {
  Session& s = session();
  if (s.context > 0) return true;
  // Sized before the context is made, so its drawing buffer is made once.
  CanvasFit fit;
  fitCanvasPixels(options.canvas, fit);
  s.context = createContext(options.canvas, wanted);
  if (s.context <= 0) return fail("WebGL is not available");
  emscripten_webgl_make_context_current(s.context);
  return true;
}

bool prepareGraphics(const engine::SurfaceAttributes& wanted, const WebOptions& options) {
  Session& s = session();
  if (s.device) return true;
  if (!prepareContext(wanted, options)) return false;
  std::string reason;
  s.device = engine::render::gles2::Gles2Device::create(&reason);
  if (!s.device) {
    emscripten_webgl_destroy_context(s.context);
    s.context = 0;
    return fail("WebGL is not usable: " + reason);
  }
  return true;
}

bool start(engine::Application& app, const WebOptions& options) {
  Session& s = session();
  if (s.running) return true;
  if (!prepareGraphics(app.surfaceAttributes(), options)) return false;
  std::string reason;
  s.renderer = std::make_unique<engine::render::Renderer>(*s.device);
  s.renderer->setRedrawsOnlyDamage(true);
  // getError waits for the GPU process: once a second is enough to log them.
  s.renderer->setErrorCheckInterval(kFramesBetweenErrorChecks);
  s.audio = std::make_unique<WebAudioDevice>(options.assetsUrl);
  s.store = std::make_unique<LocalStorageStore>(options.settingsItem);
  s.history = std::make_unique<LocalStorageStore>(options.historyItem);
  s.clock = engine::makeSystemClock();
  s.systemUi = std::make_unique<WebSystemUi>(options.assetsUrl);

  engine::runtime::Services services;
  services.view = std::make_unique<engine::View>("Brightpath", engine::Size(1, 1));
  services.assetsRoot = options.assetsFolder;
  services.renderer = s.renderer.get();
  services.audio = s.audio.get();
  services.settings = s.store.get();
  services.history = s.history.get();
  services.clock = s.clock.get();
  services.ads = &s.ads;
  services.hostBridge = options.hostApp ? options.hostApp : &s.noHostApp;
  services.systemUi = s.systemUi.get();
  services.observer = &s.observer;
  services.arrival = &s.arrival;
  if (!engine::runtime::install(std::move(services), &reason)) return fail(reason);
  // The canvas takes the window's size before the game reads it.
  s.events = std::make_unique<WebEvents>(options.canvas, app, onVisibility);
  s.events->fitCanvasToWindow();
  engine::runtime::launch(app);
  s.running = true;
  s.lastFrame = nowSeconds();
  // The page's own animation frames, with nothing of the toolchain's main
  // loop between (its library, never used otherwise, is left out of the
  // page's code).
  emscripten_request_animation_frame_loop(
      [](double, void*) -> EM_BOOL {
        frame();
        return session().running ? EM_TRUE : EM_FALSE;
      },
      nullptr);
  return true;
}

}  // namespace platform::web
