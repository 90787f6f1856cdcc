/*
 * Every request, whatever its kind or placement, ends in the same flag check, so only the first
 * one on an object is logged.
 */
#include "engine/host/absent_ad_service.h"

#include "engine/core/log.h"

namespace engine::host {

void AbsentAdService::showBanner(std::optional<int> placement) {
  (void)placement;
  noteOnce();
}

void AbsentAdService::hideBanner() { noteOnce(); }

void AbsentAdService::showFullScreenAd() { noteOnce(); }

void AbsentAdService::noteOnce() {
  if (noted_) return;
  noted_ = true;
  logInfo("ads: none in this build; ad requests are ignored");
}

}  // namespace engine::host
