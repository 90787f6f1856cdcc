/*
 * Sends all three ad requests to noteOnce(), where noted_ limits the log to a single line however
 * many requests follow.
 */
#include "platform/web/web_host_services.h"

#include "engine/core/log.h"

namespace platform::web {

void WebAds::showBanner(std::optional<int>) { noteOnce(); }
void WebAds::hideBanner() { noteOnce(); }
void WebAds::showFullScreenAd() { noteOnce(); }

void WebAds::noteOnce() {
  if (noted_) return;
  noted_ = true;
  engine::log("ads: the web version shows none; ad requests are ignored");
}

}  // namespace platform::web
