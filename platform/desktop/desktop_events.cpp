/*
 * Turns SDL events into touches, back key presses and background or foreground calls to the app.
 * handle takes one event at a time and returns false when the run should end. Mouse and finger
 * positions are both brought to drawable pixels before they meet the view's viewport or the input
 * dispatcher. Two flags carry state between events: one ties a mouse press to its moves and
 * release, the other makes repeated hide or show events count once.
 */
#include "platform/desktop/desktop_events.h"

#include <climits>

#include "engine/core/director.h"
#include "engine/input/event.h"
#include "engine/input/event_dispatcher.h"

namespace platform::desktop {
namespace {
constexpr int kMouseTouchId = 0;

int fingerTouchId(SDL_FingerID finger) {
  // The result lies in 1 to INT_MAX - 1, so a finger never takes the mouse's id 0: finger 0
  // becomes 1.
  return int((uint64_t(finger) % uint64_t(INT_MAX - 1)) + 1);
}

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

// Whether a touch may begin there: not on the empty bands of a letterboxed window.
bool onThePicture(engine::Vec2 frame) {
  const engine::View* view = engine::Director::instance().getOpenGLView();
  return !view || view->getViewport().contains(frame);
}
}  // namespace

void DesktopEvents::updateFrameSize() {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  // An empty size is ignored and the view keeps its last usable one.
  if (width <= 0 || height <= 0) return;
  engine::Director& director = engine::Director::instance();
  // The renderer takes the view's viewport at the next frame.
  if (engine::View* view = director.getOpenGLView())
    view->setWindowSize({float(width), float(height)});
}

// SDL gives mouse positions in window units, which can differ from pixels on high-density
// displays: with a window 800 wide and a drawable 1600 wide, x 100 becomes 200.
engine::Vec2 DesktopEvents::mouseToFrame(int x, int y) const {
  int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
  const float sx = windowW > 0 ? float(drawableW) / float(windowW) : 1;
  const float sy = windowH > 0 ? float(drawableH) / float(windowH) : 1;
  return {float(x) * sx, float(y) * sy};
}

void DesktopEvents::enterBackground() {
  // One change can arrive as several events, such as minimized and hidden; only the first reaches
  // the app.
  if (background_) return;
  background_ = true;
  app_.applicationDidEnterBackground();
}

void DesktopEvents::enterForeground() {
  if (!background_) return;
  background_ = false;
  app_.applicationWillEnterForeground();
}

bool DesktopEvents::handle(const SDL_Event& e) {
  auto& input = engine::input::dispatcher();
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      enterBackground();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      enterForeground();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          updateFrameSize();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          enterForeground();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          return false;
        default:
          break;
      }
      break;
    // Touch screens also send mouse events (and the mouse may send touch
    // events); each device is taken from its own events only.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        const engine::Vec2 point = mouseToFrame(e.button.x, e.button.y);
        // Leaving before mouseDown_ is set also drops the moves and the release of this press.
        if (!onThePicture(point)) break;
        mouseDown_ = true;
        input.touchBegan(kMouseTouchId, point);
      }
      break;
    case SDL_MOUSEMOTION:
      // The viewport is not tested here, so a drag begun on the picture continues over the bands.
      if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
        input.touchMoved(kMouseTouchId, mouseToFrame(e.motion.x, e.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        input.touchEnded(kMouseTouchId, mouseToFrame(e.button.x, e.button.y));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      int width = 0, height = 0;
      SDL_GL_GetDrawableSize(window_, &width, &height);
      // SDL gives finger positions as fractions of the window, so 0.5 on a drawable 1600 wide is
      // 800.
      const engine::Vec2 point{e.tfinger.x * float(width), e.tfinger.y * float(height)};
      const int id = fingerTouchId(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN && onThePicture(point)) input.touchBegan(id, point);
      if (e.type == SDL_FINGERMOTION) input.touchMoved(id, point);
      if (e.type == SDL_FINGERUP) input.touchEnded(id, point);
      break;
    }
    case SDL_KEYDOWN:
      // A held key repeats; skipping the repeats gives one back press per hold and keeps F11 from
      // toggling to and fro.
      if (e.key.repeat) break;
      if (isBackKey(e.key.keysym.sym)) input.keyPressed(engine::input::kKeyBack);
      if (e.key.keysym.sym == SDLK_F11) {
        // This flag contains the SDL_WINDOW_FULLSCREEN bit, so either kind of fullscreen counts
        // and F11 leaves it.
        const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        updateFrameSize();
      }
      break;
    case SDL_KEYUP:
      if (isBackKey(e.key.keysym.sym)) input.keyReleased(engine::input::kKeyBack);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace platform::desktop
