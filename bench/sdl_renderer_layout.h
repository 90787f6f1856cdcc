// The peer that render_bench compares the engine with: SDL_Renderer (its
// GLES2 driver on SDL's offscreen video driver, the same Mesa GL as the
// engine's surface) drawing the bench layout itself: 2,000 rotated, scaled
// sprites from one 128 x 128 page, 5 labels (rasterised once, as an
// SDL_Renderer program draws text) and 2 particle systems of 200 additive
// particles moved on the CPU; with setTurning, every sprite also turns
// kTurnPerFrame degrees every frame. SDL batches its draw calls (a named
// render driver would turn that off; it is asked for).
#pragma once

#include <memory>
#include <string>

#include "bench/peer_scene.h"

namespace bench {

using peer::kTurnPerFrame;

class SdlRendererLayout {
 public:
  // Null with `error` set when SDL cannot give a renderer.
  static std::unique_ptr<SdlRendererLayout> create(const std::string& fontFile, std::string* error);
  ~SdlRendererLayout();
  SdlRendererLayout(const SdlRendererLayout&) = delete;
  SdlRendererLayout& operator=(const SdlRendererLayout&) = delete;

  // Moves the particles by dt seconds and draws one frame, then waits until
  // the GL driver has finished it.
  void frame(float dt);
  void setTurning(bool turning);
  // The render driver and whether SDL batches ("opengles2, batching on").
  std::string driverName() const;

 private:
  SdlRendererLayout();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace bench
