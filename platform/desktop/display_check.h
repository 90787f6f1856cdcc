// Whether the video system SDL started on shows anything. Without a window
// system SDL falls back to its off-screen driver, where a window opens on
// no screen and the program runs on unseen; the window run refuses that
// unless the off-screen driver was asked for (SDL_VIDEODRIVER=offscreen).
#pragma once

#include <optional>
#include <string>

namespace platform::desktop {

// Whether the environment names a window system (DISPLAY, WAYLAND_DISPLAY)
// or a video driver (SDL_VIDEODRIVER). Without any, SDL would probe Wayland,
// whose library complains on its own when XDG_RUNTIME_DIR is unset, before
// falling back to its off-screen driver: only the console's own display
// (kmsdrm) is then worth a try.
bool displayNamed();

// Call after starting SDL's video system, whether that worked or not. Empty
// when the current driver shows windows on a screen or was named in
// SDL_VIDEODRIVER, or when a named window system failed to start (SDL's
// error says why); otherwise why there is no display, in words for the
// person who started the program ("DISPLAY and WAYLAND_DISPLAY are not set").
std::optional<std::string> missingDisplay();

}  // namespace platform::desktop
