// The game's requests to the advertising service. A failed or absent ad
// changes nothing in the game.
#pragma once

namespace host {

void hideBanner();
// The service's default placement.
void showBanner();
void showBanner(int placement);
void showFullScreenAd();

}  // namespace host
