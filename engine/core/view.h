// The drawing surface as the engine sees it: the window's frame size in
// pixels and the design resolution stretched over it (exact fit: each axis
// scaled on its own, no borders, no cropping).
#pragma once

#include <string>

#include "engine/core/geometry.h"

namespace engine {

// Colour, depth and stencil sizes asked of the drawing surface.
struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class View {
 public:
  View(std::string name, Size frameSize) : name_(std::move(name)), frameSize_(frameSize) {}

  const std::string& getName() const { return name_; }
  Size getFrameSize() const { return frameSize_; }
  // Called by the platform when the window is resized.
  void setFrameSize(Size frameSize) { frameSize_ = frameSize; }

  void setDesignResolutionSize(float width, float height) {
    designSize_ = {width, height};
    hasDesignSize_ = true;
  }
  bool hasDesignResolution() const { return hasDesignSize_; }
  // The design size once set, otherwise the frame size.
  Size getVisibleSize() const { return hasDesignSize_ ? designSize_ : frameSize_; }

  // Window pixels (origin top-left, y down) to design units (origin
  // bottom-left, y up), and back.
  Vec2 windowToWorld(Vec2 window) const;
  Vec2 worldToWindow(Vec2 world) const;

 private:
  std::string name_;
  Size frameSize_;
  Size designSize_;
  bool hasDesignSize_ = false;
};

inline Vec2 View::windowToWorld(Vec2 window) const {
  const Size visible = getVisibleSize();
  const float sx = frameSize_.width > 0 ? visible.width / frameSize_.width : 1;
  const float sy = frameSize_.height > 0 ? visible.height / frameSize_.height : 1;
  return {window.x * sx, visible.height - window.y * sy};
}

inline Vec2 View::worldToWindow(Vec2 world) const {
  const Size visible = getVisibleSize();
  const float sx = visible.width > 0 ? frameSize_.width / visible.width : 1;
  const float sy = visible.height > 0 ? frameSize_.height / visible.height : 1;
  return {world.x * sx, (visible.height - world.y) * sy};
}

}  // namespace engine
