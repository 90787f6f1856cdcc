// The engine-side renderer that node draws submit to. Backends (GLES2, or
// none in a GL-less headless run) sit behind it.
#pragma once

#include "engine/core/geometry.h"

namespace engine::render {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Starts a frame for a design area of the given size.
  virtual void beginFrame(Size designSize) = 0;
  virtual void endFrame() = 0;
};

}  // namespace engine::render
