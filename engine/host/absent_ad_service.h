// An ad service for builds that show no ads: every request is ignored, and
// the first one says so in the log (one line per run).
#pragma once

#include "engine/host/host_services.h"

namespace engine::host {

class AbsentAdService final : public AdService {
 public:
  void showBanner(std::optional<int> placement) override;
  void hideBanner() override;
  void showFullScreenAd() override;

 private:
  void noteOnce();
  bool noted_ = false;
};

}  // namespace engine::host
