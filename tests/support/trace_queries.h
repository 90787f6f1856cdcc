// Questions that scenario tests ask of a trace: what was written to the
// store, which effects were played and stopped, which screens were shown,
// and when.
#pragma once

#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace testing_support {

// The store's "set" events, in order.
std::vector<const JsonValue*> storeSets(const RunResult& run);
// The "effect" events playing `file`, in order.
std::vector<const JsonValue*> effectsOf(const RunResult& run, const std::string& file);
// The audio events with `op` ("effect", "stop", ...) later than `after` seconds.
std::vector<const JsonValue*> audioAfter(const RunResult& run, const std::string& op, double after);
// An event's time in virtual seconds; -1 for none.
double timeOf(const JsonValue* event);
// The first "scene" event showing the screen `name`; null for none.
const JsonValue* sceneShown(const RunResult& run, const std::string& name);

}  // namespace testing_support
