/*
 * Builds a hidden GL window with a renderer on it, draws the running scene there and reads the
 * picture back. create() sets up SDL, window, context, device and renderer in that order, each
 * needing the one before, and the destructor takes them down in reverse. capture() goes through
 * renderRunningScene() and readPixels() to the PNG writer.
 */
#include "platform/desktop/offscreen_surface.h"

#include <SDL2/SDL.h>

#include <GLES2/gl2.h>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/frame_drawing.h"
#include "engine/render/gles2/gles2_device.h"
#include "platform/desktop/gl_attributes.h"
#include "platform/desktop/png_writer.h"

namespace platform::desktop {

// The video subsystem and the GL library stay loaded once started: SDL
// unloads the GL driver with its last window, which leaves the driver's own
// allocations unreachable (and the next surface would load it again).
struct OffscreenSurface::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Either handle may be null when create() gave up halfway. The context goes before the window it
  // was made for.
  ~Sdl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
  }
};

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int width, int height,
                                                           std::string* error) {
  // Returning null also drops the partly built `surface`, whose destructors release whatever had
  // been made by then.
  const auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return fail("bad surface size");
  std::unique_ptr<OffscreenSurface> surface(new OffscreenSurface());
  surface->sdl_ = std::make_unique<Sdl>();
  Sdl& sdl = *surface->sdl_;
  // If the program has already started SDL's video system, its driver is used as it is and the
  // hints below are not set.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Quit signals are the program's to handle (platform/signals), never
    // SDL's quit events, which a headless run does not read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      return fail(std::string("offscreen video driver: ") + SDL_GetError());
    }
  }
  // Holds one extra reference to the GL library for the whole process, so destroying the last
  // window does not unload it. The flag is set only on success, so the next surface tries again
  // after a failure.
  static bool glLibraryHeld = false;
  if (!glLibraryHeld) glLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
  // The attributes apply to windows created afterwards, so this has to come before
  // SDL_CreateWindow().
  requestGlesContext({});
  sdl.window =
      SDL_CreateWindow("Brightpath", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!sdl.window) return fail(std::string("offscreen window: ") + SDL_GetError());
  // SDL also makes the new context current, which the stencil query and the device creation below
  // rely on.
  sdl.context = SDL_GL_CreateContext(sdl.window);
  if (!sdl.context) return fail(std::string("GL ES 2 context: ") + SDL_GetError());
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  // The context may come with fewer stencil bits than were asked for, so the real number is
  // checked.
  if (stencilBits < 8) return fail("surface has no 8-bit stencil");
  std::string reason;
  auto device = engine::render::gles2::Gles2Device::create(&reason);
  if (!device) return fail("GLES2 device: " + reason);
  surface->device_ = std::move(device);
  surface->renderer_ = std::make_unique<engine::render::Renderer>(*surface->device_);
  surface->renderer_->setScreenPixelSize(width, height);
  surface->width_ = width;
  surface->height_ = height;
  return surface;
}

// Another surface's context may be current, and GL deletes objects in the current one, so this
// surface's is selected first. The renderer refers to the device and goes before it; `sdl_` is
// destroyed after this body, so the context outlives both.
OffscreenSurface::~OffscreenSurface() {
  if (sdl_ && sdl_->context) SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
  renderer_.reset();
  device_.reset();
}

// GL delivers the bottom row first, so the rows are copied in reverse: with a height of 3, output
// row 0 comes from row 2. Empty when the device cannot read the pixels.
std::vector<uint8_t> OffscreenSurface::readPixels() {
  std::vector<uint8_t> bottomUp(size_t(width_) * size_t(height_) * 4, 0);
  renderer_->device().bindRenderTarget(0, 0, 0, width_, height_);
  if (!renderer_->device().readPixels(0, 0, width_, height_, bottomUp.data())) return {};
  std::vector<uint8_t> rgba(bottomUp.size());
  const size_t row = size_t(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    std::copy_n(&bottomUp[size_t(height_ - 1 - y) * row], row, &rgba[size_t(y) * row]);
  }
  // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on. Blending can leave it below
  // 255, which would make the PNG partly transparent.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

std::vector<uint8_t> OffscreenSurface::renderRunningScene() {
  engine::Director& director = engine::Director::instance();
  if (engine::Scene* scene = director.getRunningScene()) {
    engine::render::drawFrame(*renderer_, *scene, director.getWinSize());
  } else {
    // An empty frame still has to be run, or the pixels of an earlier scene would be read back.
    renderer_->beginFrame(director.getWinSize());
    renderer_->endFrame();
  }
  return readPixels();
}

bool OffscreenSurface::capture(const std::string& pngPath) {
  const std::vector<uint8_t> pixels = renderRunningScene();
  // An empty result means that reading back failed, so nothing is passed to the writer.
  if (pixels.empty() || !writePng(pngPath, width_, height_, pixels)) {
    engine::logError("screenshot %s could not be written", pngPath.c_str());
    return false;
  }
  return true;
}

}  // namespace platform::desktop
