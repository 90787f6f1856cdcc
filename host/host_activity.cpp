/*
 * Turns plain function calls into static method calls by name on the runtime's host bridge,
 * dropping the result that tells whether the method was found.
 */
#include "host/host_activity.h"

#include "engine/core/director.h"
#include "engine/host/host_services.h"
#include "engine/runtime/runtime.h"

namespace host {
namespace {

void callActivityMethod(std::string_view method) {
  engine::runtime::hostBridge().callStaticMethod(kActivityClass, method, kNoArgumentsSignature);
}

}  // namespace

void openMoreApps() { callActivityMethod("openMoreApps"); }
void AlertDialougeBox() { callActivityMethod("AlertDialougeBox"); }

}  // namespace host
