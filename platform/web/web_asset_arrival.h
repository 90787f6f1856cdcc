// The page's answer to which screens' files have arrived: the loader fetches
// the later screens' bundles while the game runs (shell/loader.js) and
// writes each file into the game's file system as it comes.
#pragma once

#include "engine/runtime/asset_arrival.h"

namespace platform::web {

class WebAssetArrival final : public engine::runtime::AssetArrival {
 public:
  bool screenReady(std::string_view screen) override;
  void hurry(std::string_view screen) override;
};

}  // namespace platform::web
