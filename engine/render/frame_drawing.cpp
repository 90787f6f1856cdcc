#include "engine/render/frame_drawing.h"

#include "engine/core/transition.h"
#include "engine/render/renderer.h"
#include "engine/render/transition_drawing.h"

namespace engine::render {

void drawFrame(Renderer& renderer, Scene& scene, Size designSize) {
  renderer.beginFrame(designSize);
  if (const auto* transition = dynamic_cast<const TransitionScene*>(&scene)) {
    drawTransition(renderer, *transition, AffineTransform::identity());
  } else {
    scene.visit(renderer, AffineTransform::identity());
  }
  renderer.endFrame();
}

}  // namespace engine::render
