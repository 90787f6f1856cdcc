/*
 * Decides from the environment and SDL's current driver whether windows will be seen. The driver
 * is judged first: a missing or screenless one that nobody asked for counts as no display, while a
 * named window system that failed to start is left for SDL's own error to explain. Only then is
 * the reason put together from DISPLAY and WAYLAND_DISPLAY. A variable that is unset and one that
 * is empty are treated alike throughout.
 */
#include "platform/desktop/display_check.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

namespace platform::desktop {
namespace {

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool isScreenless(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// SDL_VIDEODRIVER names one driver or a comma-separated list of them.
bool askedFor(std::string_view driver) {
  std::string_view names = environment("SDL_VIDEODRIVER");
  while (!names.empty()) {
    // With "x11,offscreen" the passes compare "x11", then "offscreen". Without a comma, substr
    // takes the whole rest and the list becomes empty, which ends the loop.
    const size_t comma = names.find(',');
    if (names.substr(0, comma) == driver) return true;
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
  }
  return false;
}

}  // namespace

bool displayNamed() {
  return !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty() ||
         !environment("SDL_VIDEODRIVER").empty();
}

std::optional<std::string> missingDisplay() {
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current ? current : "";
  if (driver.empty()) {
    // Nothing started: a named window system that failed says why itself.
    if (displayNamed()) return std::nullopt;
  } else if (!isScreenless(driver) || askedFor(driver)) {
    return std::nullopt;
  }
  const std::string_view x11 = environment("DISPLAY"), wayland = environment("WAYLAND_DISPLAY");
  if (x11.empty() && wayland.empty()) return "DISPLAY and WAYLAND_DISPLAY are not set";
  std::string reason = "cannot reach the window system at";
  if (!x11.empty()) reason += " DISPLAY=" + std::string(x11);
  if (!wayland.empty())
    reason += (x11.empty() ? " WAYLAND_DISPLAY=" : ", WAYLAND_DISPLAY=") + std::string(wayland);
  return reason;
}

}  // namespace platform::desktop
