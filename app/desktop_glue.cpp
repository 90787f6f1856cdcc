/*
 * Passes the parsed options on to the windowed run field by field, and wraps the desktop's
 * off-screen surface in the interface the headless runner expects, so that the runner can draw and
 * capture through it.
 */
#include "app/desktop_glue.h"

#include "platform/desktop/desktop_run.h"
#include "platform/desktop/offscreen_surface.h"

namespace app {
namespace {

// Owns the surface it forwards to, which keeps it alive for as long as the runner holds the
// target.
class OffscreenTarget final : public platform::headless::OffscreenTarget {
 public:
  explicit OffscreenTarget(std::unique_ptr<platform::desktop::OffscreenSurface> surface)
      : surface_(std::move(surface)) {}
  engine::render::Renderer& renderer() override { return surface_->renderer(); }
  bool capture(const std::string& pngPath) override { return surface_->capture(pngPath); }

 private:
  std::unique_ptr<platform::desktop::OffscreenSurface> surface_;
};

}  // namespace

int runDesktop(AppDelegate& delegate, const Options& options) {
  platform::desktop::DesktopOptions desktop;
  desktop.windowWidth = int(options.run.window.width);
  desktop.windowHeight = int(options.run.window.height);
  desktop.fullscreen = options.fullscreen;
  desktop.assetsFolder = options.run.assetsDir;
  desktop.settingsPath = options.run.storePath;
  desktop.hostApp = options.run.hostApp;
  return platform::desktop::run(delegate, desktop);
}

// The function returned captures nothing, so it can be kept and called later, and it makes a new
// surface on each call. A failed create yields null; error is handed through to it.
platform::headless::OffscreenFactory offscreenFactory() {
  return [](int width, int height,
            std::string* error) -> std::unique_ptr<platform::headless::OffscreenTarget> {
    auto surface = platform::desktop::OffscreenSurface::create(width, height, error);
    if (!surface) return nullptr;
    return std::make_unique<OffscreenTarget>(std::move(surface));
  };
}

}  // namespace app
