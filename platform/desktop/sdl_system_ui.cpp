#include "platform/desktop/sdl_system_ui.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "platform/desktop/document_viewer.h"

namespace platform::desktop {
namespace {
enum ButtonId { kNo = 0, kYes = 1 };
}  // namespace

bool SdlSystemUi::askYesNo(std::string_view question) {
  const std::string text(question);
  // Return answers Yes, Escape No.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
  };
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  window_,
                                  window_ ? SDL_GetWindowTitle(window_) : "Brightpath",
                                  text.c_str(),
                                  SDL_arraysize(buttons),
                                  buttons,
                                  nullptr};
  int pressed = kNo;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    engine::log("the question could not be shown: %s", SDL_GetError());
    return false;
  }
  return pressed == kYes;
}

bool SdlSystemUi::openUrl(std::string_view url) {
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    engine::log("the web page could not be opened: %s", SDL_GetError());
    return false;
  }
  return true;
}

bool SdlSystemUi::openDocument(std::string_view assetName, std::string_view fileName) {
  const std::string path = engine::Director::instance().assets().fullPath(assetName);
  if (path.empty()) {
    engine::log("the document %s is not an asset name", std::string(assetName).c_str());
    return false;
  }
  return openDocumentCopy(path, fileName);
}

}  // namespace platform::desktop
