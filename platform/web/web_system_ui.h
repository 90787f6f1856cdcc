// The system UI in the browser: the yes/no question is the browser's own
// confirm dialog; a web page, or a document among the assets, opens in a
// new tab.
#pragma once

#include <string>

#include "engine/host/system_ui.h"

namespace platform::web {

class WebSystemUi final : public engine::host::SystemUi {
 public:
  // `assetsUrl`: where the page serves the assets folder, ending in '/'.
  explicit WebSystemUi(std::string assetsUrl) : assetsUrl_(std::move(assetsUrl)) {}

  bool askYesNo(std::string_view question) override;
  bool openUrl(std::string_view url) override;
  bool openDocument(std::string_view assetName, std::string_view fileName) override;
  void contentChosen(std::string_view tag) override;

 private:
  std::string assetsUrl_;
};

}  // namespace platform::web
