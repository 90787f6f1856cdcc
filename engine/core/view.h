// The drawing surface as the engine sees it: the window in pixels, the
// viewport the game is drawn in, and the design resolution stretched over
// that viewport (exact fit: each axis scaled on its own, no cropping).
//
// The viewport is the whole window, unless the game asked for a narrowest
// shape and the window is narrower still (a monitor turned upright, a tiled
// window): then it is the widest band of that shape across the window's
// middle, with empty bands above and below, so the picture stays whole and
// undistorted.
#pragma once

#include <algorithm>
#include <string>

#include "engine/core/geometry.h"

namespace engine {

// Colour, depth and stencil sizes asked of the drawing surface.
struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// A rectangle of whole window pixels, origin at the window's top-left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
  // Edges count as inside.
  bool contains(Vec2 p) const {
    return p.x >= float(x) && p.x <= float(x + width) && p.y >= float(y) &&
           p.y <= float(y + height);
  }
};

class View {
 public:
  // `windowSize`: the window's drawable size in pixels.
  View(std::string name, Size windowSize) : name_(std::move(name)) { setWindowSize(windowSize); }

  const std::string& getName() const { return name_; }
  // Called by the platform when the window is resized.
  void setWindowSize(Size windowSize);
  Size getWindowSize() const { return windowSize_; }
  // Windows narrower than `aspect` (width / height, > 0) show the game in a
  // band of that aspect; 0 (the default): the game fills every window.
  void setNarrowestAspect(float aspect);
  // Where the game is drawn, in window pixels.
  const PixelRect& getViewport() const { return viewport_; }
  // The viewport's size in pixels: the size the game lays itself out for.
  Size getFrameSize() const { return {float(viewport_.width), float(viewport_.height)}; }

  void setDesignResolutionSize(float width, float height) {
    designSize_ = {width, height};
    hasDesignSize_ = true;
  }
  bool hasDesignResolution() const { return hasDesignSize_; }
  // The design size once set, otherwise the frame size.
  Size getVisibleSize() const { return hasDesignSize_ ? designSize_ : getFrameSize(); }

  // Window pixels (origin top-left, y down) to design units (origin
  // bottom-left, y up), and back. Points on the empty bands fall outside
  // the design area.
  Vec2 windowToWorld(Vec2 window) const;
  Vec2 worldToWindow(Vec2 world) const;

 private:
  void fitViewport();

  std::string name_;
  Size windowSize_;
  float narrowestAspect_ = 0;
  PixelRect viewport_;
  Size designSize_;
  bool hasDesignSize_ = false;
};

inline void View::setWindowSize(Size windowSize) {
  windowSize_ = windowSize;
  fitViewport();
}

inline void View::setNarrowestAspect(float aspect) {
  narrowestAspect_ = aspect > 0 ? aspect : 0;
  fitViewport();
}

inline void View::fitViewport() {
  const int width = int(windowSize_.width), height = int(windowSize_.height);
  viewport_ = {0, 0, width, height};
  if (narrowestAspect_ <= 0 || width <= 0 || height <= 0) return;
  if (float(width) >= narrowestAspect_ * float(height)) return;
  const int band = std::max(1, int(float(width) / narrowestAspect_ + 0.5f));
  viewport_ = {0, (height - band) / 2, width, band};
}

inline Vec2 View::windowToWorld(Vec2 window) const {
  const Size visible = getVisibleSize();
  const float sx = viewport_.width > 0 ? visible.width / float(viewport_.width) : 1;
  const float sy = viewport_.height > 0 ? visible.height / float(viewport_.height) : 1;
  return {(window.x - float(viewport_.x)) * sx,
          visible.height - (window.y - float(viewport_.y)) * sy};
}

inline Vec2 View::worldToWindow(Vec2 world) const {
  const Size visible = getVisibleSize();
  const float sx = visible.width > 0 ? float(viewport_.width) / visible.width : 1;
  const float sy = visible.height > 0 ? float(viewport_.height) / visible.height : 1;
  return {float(viewport_.x) + world.x * sx, float(viewport_.y) + (visible.height - world.y) * sy};
}

}  // namespace engine
