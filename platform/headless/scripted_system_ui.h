// The headless system UI: shows nothing; answers questions as the script
// last said (`answer yes|no`, No until then) and writes each question and
// each opened address and document to the trace ("ui" events).
#pragma once

#include "engine/host/system_ui.h"
#include "platform/headless/trace.h"

namespace platform::headless {

class ScriptedSystemUi final : public engine::host::SystemUi {
 public:
  explicit ScriptedSystemUi(Trace& trace) : trace_(trace) {}

  void setAnswer(bool yes) { answer_ = yes; }

  bool askYesNo(std::string_view question) override;
  bool openUrl(std::string_view url) override;
  bool openDocument(std::string_view assetName, std::string_view fileName) override;

 private:
  Trace& trace_;
  bool answer_ = false;
};

}  // namespace platform::headless
