// A runtime for tests of pieces that reach the engine's services without a
// backend: every entry a quiet stand-in (sound that plays nothing, settings
// in memory, the runner's virtual clock at its default start, no ads, no
// host app, no dialogs, no drawing, the built assets) until the test puts
// its own in. Shut down when it goes.
#pragma once

#include <functional>

#include "engine/audio/null_audio_device.h"
#include "engine/host/host_services.h"
#include "engine/host/system_ui.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/memory_store.h"
#include "platform/headless/virtual_clock.h"

namespace testing_support {

class TestRuntime {
 public:
  engine::audio::NullAudioDevice audio;
  engine::storage::MemoryStore settings;
  platform::headless::VirtualClock clock{1767225600, 1};
  engine::host::NoAdService ads;
  engine::host::NoHostBridge hostBridge;
  engine::host::NoSystemUi systemUi;

  TestRuntime() = default;
  // `adjust` may replace entries of the table before it is installed.
  explicit TestRuntime(const std::function<void(engine::runtime::Services&)>& adjust) {
    install(adjust);
  }
  ~TestRuntime() { engine::runtime::shutdown(); }
  TestRuntime(const TestRuntime&) = delete;
  TestRuntime& operator=(const TestRuntime&) = delete;

  // Installs the table in a fresh director (again, after a first install).
  void install(const std::function<void(engine::runtime::Services&)>& adjust = {});
};

}  // namespace testing_support
