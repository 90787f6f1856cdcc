// Sees a request to close the window (its close button, or the window
// manager's close) while the main thread cannot pump SDL's events, such as
// while a dialog is open: it looks into the X connection's queue for the
// window manager's WM_DELETE_WINDOW message and leaves it there, so that SDL
// reports the close as usual once events are pumped again.
//
// Only Xlib is called while watching, never SDL, so it is safe beside an SDL
// call on another thread (SDL's X11 driver makes Xlib thread-safe). Under any
// other video driver nothing is ever seen.
#pragma once

struct SDL_Window;

namespace platform::desktop {

class CloseRequestWatch {
 public:
  // Reads the window's X display and id; `window` may be null.
  explicit CloseRequestWatch(SDL_Window* window);

  // Whether a close request for the window is waiting; the request stays
  // queued for SDL.
  bool closeRequested() const;

 private:
  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
  unsigned long protocols_ = 0;     // the WM_PROTOCOLS atom
  unsigned long deleteWindow_ = 0;  // the WM_DELETE_WINDOW atom
};

}  // namespace platform::desktop
