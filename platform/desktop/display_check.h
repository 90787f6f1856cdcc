// Whether the video system SDL started on shows anything. Without a window
// system SDL falls back to its off-screen driver, where a window opens on
// no screen and the program runs on unseen; the window run refuses that
// unless the off-screen driver was asked for (SDL_VIDEODRIVER=offscreen).
#pragma once

#include <optional>
#include <string>

namespace platform::desktop {

// Call after SDL's video system has started. Empty when the current driver
// shows windows on a screen or was named in SDL_VIDEODRIVER; otherwise why
// there is no display, in words for the person who started the program
// (for example "DISPLAY and WAYLAND_DISPLAY are not set").
std::optional<std::string> missingDisplay();

}  // namespace platform::desktop
