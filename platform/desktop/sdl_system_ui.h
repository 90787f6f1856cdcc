// The desktop system UI: SDL's message box for yes/no questions (titled
// with the window's title), SDL_OpenURL, which starts the desktop's URL
// handler directly, without a shell, and documents copied into the user's
// documents folder and opened with xdg-open (document_viewer.h).
//
// A question waits on a thread of its own while this thread watches for a
// request to end the program (a quit signal, or the game window's close
// button): then the question's window is closed unanswered, at once, and the
// answer is No, so that the main loop can save and end.
#pragma once

#include <functional>

#include "engine/host/system_ui.h"
#include "platform/desktop/close_request_watch.h"

struct SDL_Window;

namespace platform::desktop {

class SdlSystemUi final : public engine::host::SystemUi {
 public:
  // `window` parents the dialogs; it must outlive this object. `quitPending`
  // is asked every few milliseconds while a question is open; empty: never.
  explicit SdlSystemUi(SDL_Window* window, std::function<bool()> quitPending = {})
      : window_(window), closeWatch_(window), quitPending_(std::move(quitPending)) {}

  bool askYesNo(std::string_view question) override;
  bool openUrl(std::string_view url) override;
  bool openDocument(std::string_view assetName, std::string_view fileName) override;

 private:
  SDL_Window* window_;
  CloseRequestWatch closeWatch_;
  std::function<bool()> quitPending_;
};

}  // namespace platform::desktop
