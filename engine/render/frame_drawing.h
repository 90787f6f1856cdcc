// One whole frame of the running scene: the frame begun at the design size,
// the scene drawn (a scene change through its transition drawing), the
// frame ended. The runtime draws every frame this way, screenshots too; a
// renderer that draws only on demand (Renderer::drawsFrames) skips them.
#pragma once

#include "engine/core/director.h"
#include "engine/core/geometry.h"

namespace engine::render {

class Renderer;

void drawFrame(Renderer& renderer, Scene& scene, Size designSize);

// Draws the director's frames with one renderer (which outlives it).
class FrameDrawer final : public SceneDrawer {
 public:
  explicit FrameDrawer(Renderer& renderer) : renderer_(renderer) {}
  void drawScene(Scene& running, Size designSize) override;

 private:
  Renderer& renderer_;
};

}  // namespace engine::render
