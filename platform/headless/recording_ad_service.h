// The headless ad service: shows nothing and writes every request to the
// trace ("ads" events).
#pragma once

#include "engine/host/host_services.h"
#include "platform/headless/trace.h"

namespace platform::headless {

class RecordingAdService final : public engine::host::AdService {
 public:
  explicit RecordingAdService(Trace& trace) : trace_(trace) {}

  void showBanner(std::optional<int> placement) override;
  void hideBanner() override;
  void showFullScreenAd() override;

 private:
  Trace& trace_;
};

}  // namespace platform::headless
