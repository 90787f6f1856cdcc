/*
 * Tries the host app first and traces the method's name only after success, so events caused by
 * the call come before it in the trace.
 */
#include "platform/headless/recording_host_bridge.h"

#include "engine/core/json.h"

namespace platform::headless {

bool RecordingHostBridge::callStaticMethod(std::string_view classPath, std::string_view method,
                                           std::string_view signature) {
  if (!hostApp_ || !hostApp_->callStaticMethod(classPath, method, signature)) return false;
  trace_.event("host", {{"op", engine::json::quote(method)}});
  return true;
}

}  // namespace platform::headless
