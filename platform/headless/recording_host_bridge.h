// The headless host bridge: hands each call to the host app's classes the
// run was given (if any) and writes the calls they answer to the trace
// ("host" events, written when the method returns). A failed lookup
// reports nothing.
#pragma once

#include "engine/host/host_services.h"
#include "platform/headless/trace.h"

namespace platform::headless {

class RecordingHostBridge final : public engine::host::HostBridge {
 public:
  // `hostApp` may be null: no host app, every lookup fails.
  RecordingHostBridge(engine::host::HostBridge* hostApp, Trace& trace)
      : hostApp_(hostApp), trace_(trace) {}

  bool callStaticMethod(std::string_view classPath, std::string_view method,
                        std::string_view signature) override;

 private:
  engine::host::HostBridge* hostApp_;
  Trace& trace_;
};

}  // namespace platform::headless
