// Asks SDL for an OpenGL ES 2 context with the application's colour,
// depth and stencil sizes. Call before creating the window.
#pragma once

#include "engine/core/view.h"

namespace platform::desktop {

void requestGlesContext(const engine::SurfaceAttributes& attributes);

}  // namespace platform::desktop
