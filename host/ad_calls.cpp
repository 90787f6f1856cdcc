/*
 * Passes each ad request on to the runtime's ad service, which is looked up again on every call.
 */
#include "host/ad_calls.h"

#include "engine/core/director.h"
#include "engine/host/host_services.h"
#include "engine/runtime/runtime.h"

namespace host {
namespace {

engine::host::AdService& ads() { return engine::runtime::ads(); }

}  // namespace

void hideBanner() { ads().hideBanner(); }
// No placement is named, so the service picks its own.
void showBanner() { ads().showBanner(std::nullopt); }
void showBanner(int placement) { ads().showBanner(placement); }
void showFullScreenAd() { ads().showFullScreenAd(); }

}  // namespace host
