// Assets that arrive while the game runs. Most backends hold every asset
// from the start and install none of this; the web page fetches the later
// screens' files in the background and says, per screen, whether a screen's
// files are all in. Main thread only.
#pragma once

#include <string_view>

namespace engine::runtime {

class AssetArrival {
 public:
  virtual ~AssetArrival() = default;
  // Whether every file the named screen may load can be read now.
  virtual bool screenReady(std::string_view screen) = 0;
  // The named screen is wanted next: its files go before any other's.
  virtual void hurry(std::string_view screen) { (void)screen; }
};

}  // namespace engine::runtime
