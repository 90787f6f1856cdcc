/*
 * Answers each request at once and records it in the trace, with questions taking the answer
 * currently set. Opening an address or document reports success, though nothing is opened.
 */
#include "platform/headless/scripted_system_ui.h"

#include "engine/core/json.h"

namespace platform::headless {

using engine::json::quote;

bool ScriptedSystemUi::askYesNo(std::string_view question) {
  // The trace writes field values verbatim, so strings must be quoted as JSON here.
  trace_.event("ui", {{"op", quote("ask_yes_no")},
                      {"text", quote(question)},
                      {"answer", quote(answer_ ? "yes" : "no")}});
  return answer_;
}

bool ScriptedSystemUi::openUrl(std::string_view url) {
  trace_.event("ui", {{"op", quote("open_url")}, {"url", quote(url)}});
  return true;
}

bool ScriptedSystemUi::openDocument(std::string_view assetName, std::string_view fileName) {
  trace_.event(
      "ui",
      {{"op", quote("open_document")}, {"file", quote(assetName)}, {"name", quote(fileName)}});
  return true;
}

}  // namespace platform::headless
