// A GL ES 2 drawing surface without a screen, for headless screenshots and
// image tests: SDL's offscreen video driver (Mesa EGL, no X server) with a
// framebuffer of the requested size, a GLES2 device and a renderer on it.
// Install renderer() in the director so that canvases really hold paint;
// capture() draws the running scene and writes a PNG of the surface size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace platform::desktop {

class OffscreenSurface {
 public:
  // Null (with the reason in `error`) when no GL ES 2 context can be made.
  static std::unique_ptr<OffscreenSurface> create(int width, int height, std::string* error);
  ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  engine::render::Renderer& renderer() { return *renderer_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws the director's running scene into the surface (a black frame when
  // there is none) and returns its pixels, first row at the top.
  std::vector<uint8_t> renderRunningScene();
  // The surface's current pixels, first row at the top, alpha made opaque.
  std::vector<uint8_t> readPixels();
  // renderRunningScene() written as a PNG. False if it cannot be written.
  bool capture(const std::string& pngPath);

 private:
  OffscreenSurface() = default;
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::unique_ptr<engine::render::RenderDevice> device_;
  std::unique_ptr<engine::render::Renderer> renderer_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform::desktop
