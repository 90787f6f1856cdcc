// Draws a scene change: flips (each half-turn rendered from an off-screen
// image of the scene, in perspective), slides and the fade through black.
// On a device that produces no pixels the halves simply follow each other.
#pragma once

#include "engine/core/geometry.h"

namespace engine {
class TransitionScene;
}

namespace engine::render {

class Renderer;

void drawTransition(Renderer& renderer, const TransitionScene& transition,
                    const AffineTransform& parentToWorld);

}  // namespace engine::render
