/*
 * Runs one frame on a renderer in a fixed order: fit to the window, begin, draw, end. FrameDrawer
 * takes this path while the renderer wants frames and otherwise tells it that one was skipped.
 */
#include "engine/render/frame_drawing.h"

#include "engine/core/transition.h"
#include "engine/render/renderer.h"
#include "engine/render/transition_drawing.h"

namespace engine::render {

void drawFrame(Renderer& renderer, Scene& scene, Size designSize) {
  // The view's viewport as it is now: the window may have been resized.
  if (const View* view = Director::exists() ? Director::instance().getOpenGLView() : nullptr) {
    renderer.fitScreenToView(*view);
  }
  renderer.beginFrame(designSize);
  // The cast picks the path: a transition goes to drawTransition, and visit is not called on it
  // here.
  if (const auto* transition = dynamic_cast<const TransitionScene*>(&scene)) {
    drawTransition(renderer, *transition, AffineTransform::identity());
  } else {
    scene.visit(renderer, AffineTransform::identity());
  }
  renderer.endFrame();
}

void FrameDrawer::drawScene(Scene& running, Size designSize) {
  if (renderer_.drawsFrames()) {
    drawFrame(renderer_, running, designSize);
  } else {
    renderer_.skipFrame();
  }
}

}  // namespace engine::render
