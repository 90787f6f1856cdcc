// The system UI in the browser: the yes/no question is the browser's own
// confirm dialog, and a web page opens in a new tab.
#pragma once

#include "engine/host/system_ui.h"

namespace platform::web {

class WebSystemUi final : public engine::host::SystemUi {
 public:
  bool askYesNo(std::string_view question) override;
  bool openUrl(std::string_view url) override;
};

}  // namespace platform::web
