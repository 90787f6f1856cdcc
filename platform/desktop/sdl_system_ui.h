// The desktop system UI: SDL's message box for yes/no questions (titled
// with the window's title), SDL_OpenURL, which starts the desktop's URL
// handler directly, without a shell, and documents copied into the user's
// documents folder and opened with xdg-open (document_viewer.h).
#pragma once

#include "engine/host/system_ui.h"

struct SDL_Window;

namespace platform::desktop {

class SdlSystemUi final : public engine::host::SystemUi {
 public:
  // `window` parents the dialogs; it must outlive this object.
  explicit SdlSystemUi(SDL_Window* window) : window_(window) {}

  bool askYesNo(std::string_view question) override;
  bool openUrl(std::string_view url) override;
  bool openDocument(std::string_view assetName, std::string_view fileName) override;

 private:
  SDL_Window* window_;
};

}  // namespace platform::desktop
