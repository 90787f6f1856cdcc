/*
 * Passes screen names on to the page's script, copying each into a std::string because a
 * string_view need not end in NUL.
 */
#include "platform/web/web_asset_arrival.h"

#include <string>

#include "platform/web/js_bridge.h"

namespace platform::web {

bool WebAssetArrival::screenReady(std::string_view screen) {
  return brightpath_page_screen_ready(std::string(screen).c_str()) != 0;
}

void WebAssetArrival::hurry(std::string_view screen) {
  brightpath_page_hurry_screen(std::string(screen).c_str());
}

}  // namespace platform::web
