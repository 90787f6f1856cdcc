/*
 * Draws one frame of a scene change from its progress p, which runs from 0 to 1. Flips and the
 * fade show the old scene below one half and the new one from there on, while slides draw both. A
 * flip first renders its scene into a screen-sized target, so that the whole scene can be turned
 * as a single picture.
 */
#include "engine/render/transition_drawing.h"

#include <algorithm>
#include <numbers>

#include "engine/core/transition.h"
#include "engine/render/renderer.h"

namespace engine::render {
namespace {
constexpr float kFieldOfView = 60;

void drawFlip(Renderer& renderer, Scene& scene, float halfTurnProgress, bool aboutVerticalAxis,
              const AffineTransform& parentToWorld) {
  const Size design = renderer.designSize();
  const RenderTargetId target = renderer.screenSizedTarget();
  if (!target) {
    // With no target to draw into, the scene is shown flat, without the turn.
    scene.visit(renderer, parentToWorld);
    return;
  }
  renderer.pushTarget(target, renderer.screenPixelWidth(), renderer.screenPixelHeight(),
                      Mat4::ortho(design.width, design.height));
  renderer.device().clearColor(0, 0, 0, 1);
  renderer.device().clearStencil(0, 0xff);
  scene.visit(renderer, parentToWorld);
  renderer.popTarget();

  // The old scene turns from 0 to 90 degrees; the new one from -90 to 0.
  const float radians = halfTurnProgress * std::numbers::pi_v<float> / 2;
  // The matrices apply from right to left: the middle of the screen moves to the origin, the
  // picture turns, then it moves back, so the axis runs through the middle.
  const Mat4 model = Mat4::translation(design.width / 2, design.height / 2, 0) *
                     Mat4::rotation(aboutVerticalAxis ? 1 : 0, radians) *
                     Mat4::translation(-design.width / 2, -design.height / 2, 0);
  // The projection is renderer state; unless it is put back, later draws would be tilted too.
  const Mat4 saved = renderer.projection();
  renderer.setProjection(Mat4::perspectiveOver(design.width, design.height, kFieldOfView) * model);
  renderer.drawRect(renderer.device().renderTargetTexture(target), AffineTransform::identity(),
                    {0, 0, design.width, design.height}, 0, 1, 1, 0, {},
                    BlendMode::premultiplied());
  renderer.setProjection(saved);
}

void drawBlack(Renderer& renderer, float alpha) {
  const Size design = renderer.designSize();
  // Clamping comes first because converting a float outside the range of uint8_t is undefined;
  // adding 0.5 rounds, so alpha 0.5 gives 128.
  const auto a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
  renderer.drawRect(renderer.whiteTexture(), AffineTransform::identity(),
                    {0, 0, design.width, design.height}, 0, 0, 1, 1, {0, 0, 0, a});
}

AffineTransform shifted(const AffineTransform& t, float dx) {
  AffineTransform moved = t;
  moved.tx += dx;
  return moved;
}
}  // namespace

void drawTransition(Renderer& renderer, const TransitionScene& transition,
                    const AffineTransform& parentToWorld) {
  const float p = transition.progress();
  Scene* out = transition.outScene();
  Scene* in = transition.inScene();
  Scene* shown = p < 0.5f ? out : in;
  if (!renderer.device().producesPixels()) {
    if (shown) shown->visit(renderer, parentToWorld);
    return;
  }
  const float width = renderer.designSize().width;
  switch (transition.kind()) {
    case TransitionKind::kFlipX:
    case TransitionKind::kFlipY: {
      if (!shown) return;
      // At p = 0.25 the old scene has turned 45 degrees, at p = 0.75 the new one stands at -45.
      // The scenes swap edge-on, at p = 0.5.
      const float turn = p < 0.5f ? p * 2 : p * 2 - 2;  // [0, 1) then [-1, 0]
      drawFlip(renderer, *shown, turn, transition.kind() == TransitionKind::kFlipX, parentToWorld);
      return;
    }
    case TransitionKind::kSlideInL:
    case TransitionKind::kSlideInR: {
      // On an 800 wide design, kSlideInL at p = 0.25 puts the new scene at -600. It is drawn
      // second, so it covers the old one.
      const float from = transition.kind() == TransitionKind::kSlideInL ? -width : width;
      if (out) out->visit(renderer, parentToWorld);
      if (in) in->visit(renderer, shifted(parentToWorld, from * (1 - p)));
      return;
    }
    case TransitionKind::kFadeBlack:
      if (shown) shown->visit(renderer, parentToWorld);
      // Alpha climbs to 1 at p = 0.5, so the swap happens behind full black, and is back to 0.5 at
      // p = 0.75.
      drawBlack(renderer, p < 0.5f ? p * 2 : 2 - p * 2);
      return;
  }
}

}  // namespace engine::render
