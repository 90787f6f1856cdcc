#include "platform/desktop/close_request_watch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::desktop {
namespace {

struct Wanted {
  Window window;
  Atom protocols;
  Atom deleteWindow;
};

Bool isCloseRequest(Display*, XEvent* event, XPointer wanted) {
  const auto& w = *reinterpret_cast<const Wanted*>(wanted);
  const XClientMessageEvent& message = event->xclient;
  return event->type == ClientMessage && message.window == w.window &&
         message.message_type == w.protocols && message.format == 32 &&
         Atom(message.data.l[0]) == w.deleteWindow;
}

}  // namespace

CloseRequestWatch::CloseRequestWatch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  // Both atoms exist already: SDL asked for them when it made the window.
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", True);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", True);
  if (protocols == None || deleteWindow == None) return;
  display_ = display;
  window_ = info.info.x11.window;
  protocols_ = protocols;
  deleteWindow_ = deleteWindow;
}

bool CloseRequestWatch::closeRequested() const {
  if (!display_) return false;
  auto* display = static_cast<Display*>(display_);
  Wanted wanted{Window(window_), Atom(protocols_), Atom(deleteWindow_)};
  XEvent event;
  // Reads what the connection has waiting into the queue, then takes the
  // first close request out of it, if any; put back at the queue's head, it
  // is the first event SDL sees.
  if (!XCheckIfEvent(display, &event, isCloseRequest, reinterpret_cast<XPointer>(&wanted))) {
    return false;
  }
  XPutBackEvent(display, &event);
  return true;
}

}  // namespace platform::desktop
