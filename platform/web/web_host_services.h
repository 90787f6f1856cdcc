// The host services in the browser. A web page shows no ads: every request
// is dropped, and the first one says so in the log.
#pragma once

#include <optional>

#include "engine/host/host_services.h"

namespace platform::web {

class WebAds final : public engine::host::AdService {
 public:
  void showBanner(std::optional<int> placement) override;
  void hideBanner() override;
  void showFullScreenAd() override;

 private:
  void noteOnce();
  bool noted_ = false;
};

}  // namespace platform::web
