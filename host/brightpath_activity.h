// The host app's main class where the game is its own host app (desktop,
// browser): the static methods of kActivityClass, reached through the
// engine's host bridge.
//
//   openMoreApps      opens the more-apps page, an http:// or https://
//                     address set at start (none: nothing happens; a bad
//                     one: one log line)
//   AlertDialougeBox  asks "Quit Brightpath?"; Yes flushes the settings
//                     store and asks the director to end the run
//
// Another class, another method or another signature is not found.
#pragma once

#include <string>

#include "engine/host/host_services.h"

namespace host {

class BrightpathActivity final : public engine::host::HostBridge {
 public:
  explicit BrightpathActivity(std::string moreAppsAddress = {})
      : moreAppsAddress_(std::move(moreAppsAddress)) {}

  bool callStaticMethod(std::string_view classPath, std::string_view method,
                        std::string_view signature) override;

  static constexpr std::string_view kQuitQuestion = "Quit Brightpath?";

 private:
  void openMoreApps();
  void AlertDialougeBox();

  std::string moreAppsAddress_;
};

}  // namespace host
