#include "platform/web/web_system_ui.h"

#include <string>

#include "engine/core/log.h"
#include "platform/web/js_bridge.h"

namespace platform::web {

bool WebSystemUi::askYesNo(std::string_view question) {
  const std::string text(question);
  return brightpath_page_confirm(text.c_str()) != 0;
}

bool WebSystemUi::openUrl(std::string_view url) {
  const std::string address(url);
  if (brightpath_page_open(address.c_str()) == 0) {
    engine::log("the web page could not be opened: the browser refused a new tab");
    return false;
  }
  return true;
}

}  // namespace platform::web
