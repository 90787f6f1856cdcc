// Turns SDL events into engine events: mouse and touch-screen fingers
// become touches in the view's frame pixels, Escape and the back key become
// the back key, F11 toggles fullscreen, and the window's hiding and showing
// become the application's background and foreground moments.
#pragma once

#include <SDL2/SDL.h>

#include "engine/core/application.h"

namespace platform::desktop {

class DesktopEvents {
 public:
  DesktopEvents(SDL_Window* window, engine::Application& app) : window_(window), app_(app) {}

  // Handles one event; false when the application should quit.
  bool handle(const SDL_Event& event);
  bool inBackground() const { return background_; }
  // Re-reads the drawable size into the view and the renderer.
  void updateFrameSize();

 private:
  engine::Vec2 mouseToFrame(int x, int y) const;
  void enterBackground();
  void enterForeground();

  SDL_Window* window_;
  engine::Application& app_;
  bool background_ = false;
  bool mouseDown_ = false;
};

}  // namespace platform::desktop
