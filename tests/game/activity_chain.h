// One letter through the four activities, each left by its next control:
// what a child does in each, learnt where it depends on the run (the
// find-the-letter puzzle, the place of guess the object's right box) by
// running the chain cut short with a dump. Runs with a fixed start time
// and seed repeat exactly, so what a cut-short run shows is what the full
// run will show.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace activity_chain {

using testing_support::JsonValue;
using testing_support::RunResult;

// One activity: what the child does from the moment it is opened (its
// scene change begins) until it is complete, and where its next control
// is then tapped, kept apart so that a scenario can time the tap.
struct Stage {
  std::string scene;
  std::string play;
  std::string next;  // "X Y"
};

using Runner = std::function<RunResult(const std::string& script)>;

// The four stages from tracing to guess the object, for a script that
// opens tracing with `prefix`; `run` runs a script the way the scenario
// does. Fewer than four when the chain did not get that far (reported as
// a test failure).
std::vector<Stage> learnStages(const std::string& prefix, const Runner& run);

// Each stage's play followed by the tap on its next control.
std::string playThrough(const std::vector<Stage>& stages);

// The last dump of a run when it shows `scene`; null otherwise.
const JsonValue* dumpOf(const RunResult& run, const std::string& scene);

}  // namespace activity_chain
