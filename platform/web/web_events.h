// Turns the browser's events into engine events: touches, the mouse and
// pens become touches in the canvas's pixels (one finger at a time is the
// dispatcher's rule), Escape becomes the back key, and the page's hiding
// and showing become the application's background and foreground moments.
#pragma once

#include <emscripten/html5.h>

#include <functional>
#include <string>

#include "engine/core/application.h"

namespace platform::web {

// The canvas's size shown (CSS pixels) and in pixels: the shown size times the
// device pixel ratio, bounded.
struct CanvasFit {
  double cssWidth = 0;
  double cssHeight = 0;
  int width = 0;
  int height = 0;
};

// Gives the canvas the pixels its shown size asks for, leaving a canvas
// that has them as it is (a new size clears what it holds); false when the
// page has no such canvas.
bool fitCanvasPixels(const std::string& canvas, CanvasFit& fit);

class WebEvents {
 public:
  // `visibilityChanged` runs after the application was told (true: hidden).
  WebEvents(std::string canvas, engine::Application& app,
            std::function<void(bool hidden)> visibilityChanged);
  ~WebEvents();
  WebEvents(const WebEvents&) = delete;
  WebEvents& operator=(const WebEvents&) = delete;

  bool hidden() const { return hidden_; }
  // Sizes the canvas's pixels to its shown size times the device pixel
  // ratio and tells the view and the renderer; cheap when nothing changed.
  void fitCanvasToWindow();

  // Event handlers, public for the C call-backs that forward to them.
  bool onTouch(int type, const EmscriptenTouchEvent& event);
  bool onMouse(int type, const EmscriptenMouseEvent& event);
  bool onKey(int type, const EmscriptenKeyboardEvent& event);
  void onVisibility(bool hidden);

 private:
  // CSS pixels relative to the canvas to canvas pixels.
  engine::Vec2 toFrame(long x, long y) const;

  std::string canvas_;
  engine::Application& app_;
  std::function<void(bool)> visibilityChanged_;
  bool hidden_ = false;
  bool mouseDown_ = false;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  double cssWidth_ = 0;
  double cssHeight_ = 0;
};

}  // namespace platform::web
