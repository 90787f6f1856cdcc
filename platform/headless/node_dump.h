// Writes a scene's node tree as the trace's "dump" event: every node,
// parents before children, in world coordinates.
#pragma once

#include "engine/core/scene.h"
#include "platform/headless/trace.h"

namespace platform::headless {

void dumpScene(const engine::Scene& scene, Trace& trace);

}  // namespace platform::headless
