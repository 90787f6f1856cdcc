/*
 * Turns each ad call into one trace event told apart by its "op" field, keeping no state, so
 * repeated calls are written again.
 */
#include "platform/headless/recording_ad_service.h"

#include "engine/core/json.h"

namespace platform::headless {

using engine::json::quote;

void RecordingAdService::showBanner(std::optional<int> placement) {
  // No placement is written as null, so the field is present either way.
  trace_.event("ads", {{"op", quote("show_banner")},
                       {"placement", placement ? engine::json::number(*placement) : "null"}});
}

void RecordingAdService::hideBanner() { trace_.event("ads", {{"op", quote("hide_banner")}}); }

void RecordingAdService::showFullScreenAd() {
  trace_.event("ads", {{"op", quote("show_fullscreen")}});
}

}  // namespace platform::headless
