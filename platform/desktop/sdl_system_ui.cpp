/*
 * Answers yes/no questions and opens web pages and documents, returning false both for No and for
 * failure. A question runs SDL's blocking message box on a second thread while the calling thread
 * polls for a request to end the program, then joins that thread and reads its result. Pages go
 * straight to SDL; a document's asset name is first resolved to a path through the director.
 */
#include "platform/desktop/sdl_system_ui.h"

#include <SDL2/SDL.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "platform/desktop/document_viewer.h"

namespace platform::desktop {
namespace {
enum ButtonId { kNo = 0, kYes = 1 };
constexpr std::chrono::milliseconds kWatchInterval{10};

// SDL shows its message boxes from a child process of the asking thread (a
// forked copy on X11, zenity on Wayland); ending those ends the question.
void endChildProcesses(pid_t thread) {
  std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
  // A failed read, also of a file that did not open, ends the loop before kill, so the 0 it leaves
  // never signals the whole process group.
  for (pid_t child = 0; children >> child;) ::kill(child, SIGKILL);
}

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
  // The plain fields are read only after the join; just the two polled while the thread runs are
  // atomic.
  struct Asking {
    std::atomic<pid_t> thread{0};
    std::atomic<bool> answered{false};
    int status = 0;
    int pressed = kNo;
    std::string error;
  } asking;
  // This thread makes no SDL call until the asking thread is done.
  std::thread asker([&box, &asking] {
    // Stored before the box blocks this thread, because the loop below needs the id to find its
    // children; 0 means not known yet.
    asking.thread = ::gettid();
    asking.status = SDL_ShowMessageBox(&box, &asking.pressed);
    // SDL keeps its error text per thread, so it is copied here.
    if (asking.status != 0) asking.error = SDL_GetError();
    asking.answered = true;
  });
  bool closed = false;
  while (!asking.answered) {
    if (!closed && ((quitPending_ && quitPending_()) || closeWatch_.closeRequested())) {
      closed = true;
    }
    // Again every time: the question may not have shown yet.
    if (closed && asking.thread != 0) endChildProcesses(asking.thread);
    std::this_thread::sleep_for(kWatchInterval);
  }
  asker.join();
  // Comes before the status and the button: a Yes pressed as the program was ending is dropped
  // too.
  if (closed) {
    engine::logInfo("the question was closed unanswered: the program is ending");
    return false;
  }
  if (asking.status != 0) {
    engine::logWarning("the question could not be shown: %s", asking.error.c_str());
    return false;
  }
  return asking.pressed == kYes;
}

bool SdlSystemUi::openUrl(std::string_view url) {
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    engine::logError("the web page could not be opened: %s", SDL_GetError());
    return false;
  }
  return true;
}

bool SdlSystemUi::openDocument(std::string_view assetName, std::string_view fileName) {
  const std::string path = engine::Director::instance().assets().fullPath(assetName);
  if (path.empty()) {
    engine::logWarning("the document %s is not an asset name", std::string(assetName).c_str());
    return false;
  }
  return openDocumentCopy(path, fileName);
}

}  // namespace platform::desktop
