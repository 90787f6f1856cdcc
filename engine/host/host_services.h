// What the host around the game offers besides drawing, sound and storage:
// an advertising service and static methods of the host app's main class.
// Every call is fire-and-forget: no result is read, nothing waits.
#pragma once

#include <optional>
#include <string_view>

namespace engine::host {

class AdService {
 public:
  virtual ~AdService() = default;
  // No placement: the service's default one.
  virtual void showBanner(std::optional<int> placement) = 0;
  virtual void hideBanner() = 0;
  virtual void showFullScreenAd() = 0;
};

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  // Looks up the static method `method` with `signature` on the class at
  // `classPath` and calls it; false when the lookup fails (nothing called).
  virtual bool callStaticMethod(std::string_view classPath, std::string_view method,
                                std::string_view signature) = 0;
};

// Where there is no ad service or host app.
class NoAdService final : public AdService {
 public:
  void showBanner(std::optional<int>) override {}
  void hideBanner() override {}
  void showFullScreenAd() override {}
};

class NoHostBridge final : public HostBridge {
 public:
  bool callStaticMethod(std::string_view, std::string_view, std::string_view) override {
    return false;
  }
};

}  // namespace engine::host
