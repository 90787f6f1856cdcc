// The little the host app's methods need from the operating system where
// the game itself is the host app (desktop, browser): a yes/no question to
// the player, opening a web page and opening a document to read or print.
// Ending the program is the director's quit request. Main thread only.
#pragma once

#include <string_view>

namespace engine::host {

class SystemUi {
 public:
  virtual ~SystemUi() = default;
  // Shows `question` with Yes and No and waits for the answer. True only for
  // Yes; No, closing the dialog or no dialog at all (with a log line saying
  // why) answer false.
  virtual bool askYesNo(std::string_view question) = 0;
  // Opens `url`, an http:// or https:// address the caller has checked, in
  // the system's web browser, without a shell. False, with a log line
  // saying why, when it cannot.
  virtual bool openUrl(std::string_view url) = 0;
  // Opens `assetName`, a document among the game's assets (a PDF), for the
  // player to read or print, without a shell: the desktop first saves a copy
  // named `fileName` (a plain file name) in the user's documents folder and
  // opens that; the browser opens the asset in a new tab. False, with a log
  // line saying why, when it cannot.
  virtual bool openDocument(std::string_view assetName, std::string_view fileName) = 0;
  // The game now plays the content pack `tag`: a platform that fetches files
  // ahead (the browser) fetches that pack's and no other's.
  virtual void contentChosen(std::string_view tag) { (void)tag; }
};

// Where nothing can be shown: every question is answered No and no page or
// document opens, without a word in the log.
class NoSystemUi final : public SystemUi {
 public:
  bool askYesNo(std::string_view) override { return false; }
  bool openUrl(std::string_view) override { return false; }
  bool openDocument(std::string_view, std::string_view) override { return false; }
};

}  // namespace engine::host
