// The table of what a backend provides to a run: its view, its renderer,
// and the devices and services the game reaches through the runtime. Every
// entry must be given (the renderer only unless the backend draws nothing);
// a table with a gap does not start. Nothing here is owned except the view:
// the backend keeps the rest alive until the runtime has shut down.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/view.h"

namespace engine {
class Clock;
class DirectorObserver;
}  // namespace engine
namespace engine::audio {
class AudioDevice;
}
namespace engine::storage {
class SettingsStore;
}
namespace engine::render {
class Renderer;
}
namespace engine::host {
class AdService;
class HostBridge;
class SystemUi;
}  // namespace engine::host

namespace engine::runtime {
class AssetArrival;

struct Services {
  std::unique_ptr<View> view;
  std::string assetsRoot;  // the folder asset names are relative to
  // Draws every frame. Null only with drawsNothing (tests of parts that
  // need no drawing): its frames step the game without drawing.
  render::Renderer* renderer = nullptr;
  bool drawsNothing = false;
  audio::AudioDevice* audio = nullptr;
  storage::SettingsStore* settings = nullptr;
  // Optional: a second store of the same kind, kept apart from the
  // settings (a record of play that grows with every minute). Without it
  // the run keeps one in memory.
  storage::SettingsStore* history = nullptr;
  Clock* clock = nullptr;
  host::AdService* ads = nullptr;
  host::HostBridge* hostBridge = nullptr;  // host::NoHostBridge where there is no host app
  host::SystemUi* systemUi = nullptr;

  // Optional: told of scene changes and the input switch (trace, page), and
  // of each missing asset once (trace).
  DirectorObserver* observer = nullptr;
  std::function<void(const std::string& file)> assetMissing;
  // Optional: says which screens' files are in, where they arrive while the
  // game runs (the web page). Without it every asset is there from the start.
  AssetArrival* arrival = nullptr;
};

// The name of the first entry the table lacks ("audio device", ...), or
// empty when it is whole.
std::string_view missingService(const Services& services);

}  // namespace engine::runtime
