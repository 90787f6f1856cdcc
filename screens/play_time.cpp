/*
 * Adds up the seconds between consecutive frames and passes each full minute to recordMinute, with
 * today's day, which_alphabate_select as the letter and the activity level of the scene running at
 * that moment. The counter lives as an attachment of the director.
 */
#include "screens/play_time.h"

#include <ctime>
#include <memory>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "screens/progress_history.h"
#include "shell/globals.h"
#include "shell/screen_catalog.h"

namespace history {
namespace {

constexpr std::time_t kLongestCountedGap = 5;
constexpr std::time_t kMinute = 60;

class PlayClock final : public engine::Director::Attachment {
 public:
  void frameUpdated() override {
    engine::Director& director = engine::Director::instance();
    if (director.isPaused()) {
      counting_ = false;
      return;
    }
    const std::time_t now = engine::runtime::clock().now();
    // The first frame after a pause only sets a new starting point, and a clock that went
    // backwards adds nothing.
    if (counting_ && now > last_ && now - last_ <= kLongestCountedGap) played_ += now - last_;
    last_ = now;
    counting_ = true;
    // The remainder carries over: 58 + 4 = 62 records one minute and leaves 2 seconds.
    while (played_ >= kMinute) {
      played_ -= kMinute;
      const engine::Scene* running = director.getRunningScene();
      const int level = running ? shell::activityLevel(running->getName()) : 0;
      recordMinute(today(), which_alphabate_select, level);
    }
  }

 private:
  bool counting_ = false;
  std::time_t last_ = 0;
  std::time_t played_ = 0;
};

}  // namespace

void startCountingPlayTime() {
  engine::Director::instance().attachment<PlayClock>([] { return std::make_unique<PlayClock>(); });
}

}  // namespace history
