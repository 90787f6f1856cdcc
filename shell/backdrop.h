// The picture that fills a screen's window, with a particle effect over it;
// the picture is the screen's guard node.
#pragma once

#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace shell {

// `image` at the window's middle at the mean unit, then `particles` (a
// particle definition file) over it, both added to `layer`. The picture
// reads busy for `busySeconds` and is returned, owned by `layer`.
engine::render::Sprite* addBackdrop(engine::Node& layer, const char* image, const char* particles,
                                    float busySeconds);

}  // namespace shell
