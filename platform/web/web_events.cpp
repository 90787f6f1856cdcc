/*
 * Carries browser input and page visibility into the engine. Plain callbacks receive the object as
 * user data and call its handlers, which scale positions from CSS pixels to frame pixels and feed
 * the input dispatcher; the mouse acts as one more finger. Fitting the canvas sets its pixel size,
 * tells the view and renderer, and stores the sizes that the scaling uses.
 */
#include "platform/web/web_events.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/director.h"
#include "engine/input/event.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/renderer.h"

namespace platform::web {
namespace {
constexpr int kMouseTouchId = 0;
// Beyond this the canvas costs more fill than a child's eye gains.
// shell/browser_check.js sizes the canvas with the same bound.
constexpr double kMaxPixelRatio = 3;

// Maps any browser identifier to 1 through INT_MAX - 1, so a finger never gets the mouse's id 0:
// identifier 0 becomes 1. The unsigned cast keeps a negative identifier from giving a negative
// remainder.
int fingerTouchId(long identifier) {
  return int((static_cast<unsigned long>(identifier) % static_cast<unsigned long>(INT_MAX - 1)) +
             1);
}

EM_BOOL touchCallback(int type, const EmscriptenTouchEvent* event, void* self) {
  return static_cast<WebEvents*>(self)->onTouch(type, *event);
}
EM_BOOL mouseCallback(int type, const EmscriptenMouseEvent* event, void* self) {
  return static_cast<WebEvents*>(self)->onMouse(type, *event);
}
EM_BOOL keyCallback(int type, const EmscriptenKeyboardEvent* event, void* self) {
  return static_cast<WebEvents*>(self)->onKey(type, *event);
}
EM_BOOL visibilityCallback(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  static_cast<WebEvents*>(self)->onVisibility(event->hidden);
  return false;
}
}  // namespace

// Every callback holds `this`, so the object must stay at its address until destroyed. Keys are
// heard on the window because a canvas gets them only while focused.
WebEvents::WebEvents(std::string canvas, engine::Application& app,
                     std::function<void(bool hidden)> visibilityChanged)
    : canvas_(std::move(canvas)), app_(app), visibilityChanged_(std::move(visibilityChanged)) {
  const char* target = canvas_.c_str();
  emscripten_set_touchstart_callback(target, this, true, touchCallback);
  emscripten_set_touchmove_callback(target, this, true, touchCallback);
  emscripten_set_touchend_callback(target, this, true, touchCallback);
  emscripten_set_touchcancel_callback(target, this, true, touchCallback);
  emscripten_set_mousedown_callback(target, this, true, mouseCallback);
  emscripten_set_mousemove_callback(target, this, true, mouseCallback);
  emscripten_set_mouseup_callback(target, this, true, mouseCallback);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, keyCallback);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, keyCallback);
  emscripten_set_visibilitychange_callback(this, true, visibilityCallback);
  EmscriptenVisibilityChangeEvent status{};
  // Starts from the real state, so that onVisibility() can tell a change from a repeat.
  if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS) {
    hidden_ = status.hidden;
  }
}

// Removes all listeners set through Emscripten's HTML5 interface, not just the ones registered
// here.
WebEvents::~WebEvents() { emscripten_html5_remove_all_event_listeners(); }

bool fitCanvasPixels(const std::string& canvas, CanvasFit& fit) {
  if (emscripten_get_element_css_size(canvas.c_str(), &fit.cssWidth, &fit.cssHeight) !=
      EMSCRIPTEN_RESULT_SUCCESS) {
    return false;
  }
  // A canvas 400 CSS pixels wide gets 1000 pixels at ratio 2.5, and 1200 at ratio 4, which is cut
  // to 3.
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  fit.width = std::max(1, int(std::lround(fit.cssWidth * ratio)));
  fit.height = std::max(1, int(std::lround(fit.cssHeight * ratio)));
  int width = 0, height = 0;
  emscripten_get_canvas_element_size(canvas.c_str(), &width, &height);
  // Setting a canvas's size clears it even when the size is the same, so it is set only on a
  // difference.
  if (width != fit.width || height != fit.height) {
    emscripten_set_canvas_element_size(canvas.c_str(), fit.width, fit.height);
  }
  return true;
}

void WebEvents::fitCanvasToWindow() {
  CanvasFit fit;
  if (!fitCanvasPixels(canvas_, fit)) return;
  // Stored before the early return, because the scale can change while the frame does not: 800 CSS
  // pixels at ratio 1 and 400 at ratio 2 both give 800, but toFrame() must then multiply by 2
  // instead of 1.
  cssWidth_ = fit.cssWidth;
  cssHeight_ = fit.cssHeight;
  if (fit.width == frameWidth_ && fit.height == frameHeight_) return;
  frameWidth_ = fit.width;
  frameHeight_ = fit.height;
  engine::Director& director = engine::Director::instance();
  if (engine::View* view = director.getOpenGLView()) {
    view->setWindowSize({float(fit.width), float(fit.height)});
  }
  if (engine::render::Renderer* renderer = engine::render::Renderer::current()) {
    renderer->setScreenPixelSize(fit.width, fit.height);
  }
}

engine::Vec2 WebEvents::toFrame(long x, long y) const {
  const float sx = cssWidth_ > 0 ? float(frameWidth_ / cssWidth_) : 1;
  const float sy = cssHeight_ > 0 ? float(frameHeight_ / cssHeight_) : 1;
  return {float(x) * sx, float(y) * sy};
}

bool WebEvents::onTouch(int type, const EmscriptenTouchEvent& event) {
  auto& input = engine::input::dispatcher();
  const int count = std::clamp(event.numTouches, 0, 32);
  for (int i = 0; i < count; ++i) {
    const EmscriptenTouchPoint& touch = event.touches[i];
    // The event also lists fingers that did nothing; without this check, lifting one finger would
    // end the touches of the others.
    if (!touch.isChanged) continue;
    const int id = fingerTouchId(touch.identifier);
    const engine::Vec2 point = toFrame(touch.targetX, touch.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        input.touchBegan(id, point);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        input.touchMoved(id, point);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        input.touchEnded(id, point);
        break;
      // Of the registered types only touchcancel is left.
      default:
        input.touchCancelled(id, point);
        break;
    }
  }
  // Taken: no scrolling, zooming or mouse events made up from the touch.
  return true;
}

bool WebEvents::onMouse(int type, const EmscriptenMouseEvent& event) {
  auto& input = engine::input::dispatcher();
  const engine::Vec2 point = toFrame(event.targetX, event.targetY);
  // A bit in `buttons`, the set now held; `button` is an index instead, where 0 is the primary
  // one.
  constexpr unsigned short kPrimaryButton = 1;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event.button != 0) return false;
      // A release outside the page leaves no mouseup; the press ends that touch.
      if (mouseDown_) input.touchEnded(kMouseTouchId, point);
      mouseDown_ = true;
      input.touchBegan(kMouseTouchId, point);
      return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (!mouseDown_) return false;
      // The button was let go where no mouseup reached the canvas, so the touch ends at the first
      // move back over it.
      if (!(event.buttons & kPrimaryButton)) {
        mouseDown_ = false;
        input.touchEnded(kMouseTouchId, point);
        return true;
      }
      input.touchMoved(kMouseTouchId, point);
      return true;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event.button != 0 || !mouseDown_) return false;
      mouseDown_ = false;
      input.touchEnded(kMouseTouchId, point);
      return true;
    default:
      return false;
  }
}

// Only Escape is taken, as the back key; other keys stay with the browser. Repeats from a held key
// are taken too but not passed on, so one hold gives one press.
bool WebEvents::onKey(int type, const EmscriptenKeyboardEvent& event) {
  if (std::strcmp(event.key, "Escape") != 0) return false;
  auto& input = engine::input::dispatcher();
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && !event.repeat) input.keyPressed(engine::input::kKeyBack);
  if (type == EMSCRIPTEN_EVENT_KEYUP) input.keyReleased(engine::input::kKeyBack);
  return true;
}

void WebEvents::onVisibility(bool hidden) {
  // Repeated reports stop here, so the application gets background and foreground calls strictly
  // in turn.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) {
    app_.applicationDidEnterBackground();
  } else {
    app_.applicationWillEnterForeground();
  }
  if (visibilityChanged_) visibilityChanged_(hidden);
}

}  // namespace platform::web
