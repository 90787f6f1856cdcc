/*
 * Hands the engine's questions, links and documents to the page's script functions and turns their
 * integer answers into bool. Each string_view is first copied into a string, because the page
 * functions take a terminated C string and a view need not end in a null.
 */
#include "platform/web/web_system_ui.h"

#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "platform/web/asset_url.h"
#include "platform/web/js_bridge.h"

namespace platform::web {

bool WebSystemUi::askYesNo(std::string_view question) {
  const std::string text(question);
  return brightpath_page_confirm(text.c_str()) != 0;
}

bool WebSystemUi::openUrl(std::string_view url) {
  const std::string address(url);
  if (brightpath_page_open(address.c_str()) == 0) {
    engine::logError("the web page could not be opened: the browser refused a new tab");
    return false;
  }
  return true;
}

// The browser saves under its own name; `fileName` has no use here.
bool WebSystemUi::openDocument(std::string_view assetName, std::string_view fileName) {
  (void)fileName;
  const std::string name(assetName);
  // The full path only tests the name: an empty one ends the call. The tab gets an address built
  // from assetsUrl_ and the encoded name, as the browser cannot open a path in the virtual file
  // system.
  if (engine::Director::instance().assets().fullPath(name).empty()) {
    engine::logWarning("the document %s is not an asset name", name.c_str());
    return false;
  }
  const std::string url = assetsUrl_ + encodeAssetPath(name);
  if (brightpath_page_open(url.c_str()) == 0) {
    engine::logError("the document %s could not be opened: the browser refused a new tab",
                     name.c_str());
    return false;
  }
  return true;
}

void WebSystemUi::contentChosen(std::string_view tag) {
  brightpath_page_content_chosen(std::string(tag).c_str());
}

}  // namespace platform::web
