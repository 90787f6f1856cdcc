// The little the host app's methods need from the operating system where
// the game itself is the host app (desktop, browser): a yes/no question to
// the player and opening a web page. Ending the program is the director's
// quit request. Main thread only.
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
};

// Where nothing can be shown: every question is answered No and no page
// opens, without a word in the log.
class NoSystemUi final : public SystemUi {
 public:
  bool askYesNo(std::string_view) override { return false; }
  bool openUrl(std::string_view) override { return false; }
};

}  // namespace engine::host
