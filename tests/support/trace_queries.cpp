/*
 * Filters a run's trace events by kind and field values, keeping the order in which the run lists
 * them. The results are pointers obtained from the run, not copies made here.
 */
#include "tests/support/trace_queries.h"

namespace testing_support {

std::vector<const JsonValue*> storeSets(const RunResult& run) {
  std::vector<const JsonValue*> sets;
  for (const JsonValue* e : run.ofKind("store")) {
    // An event without "op" reads as null, whose string is empty, so it is passed over.
    if ((*e)["op"].asString() == "set") sets.push_back(e);
  }
  return sets;
}

std::vector<const JsonValue*> effectsOf(const RunResult& run, const std::string& file) {
  std::vector<const JsonValue*> found;
  for (const JsonValue* e : run.ofKind("audio")) {
    if ((*e)["op"].asString() == "effect" && (*e)["file"].asString() == file) found.push_back(e);
  }
  return found;
}

std::vector<const JsonValue*> audioAfter(const RunResult& run, const std::string& op,
                                         double after) {
  std::vector<const JsonValue*> found;
  for (const JsonValue* e : run.ofKind("audio")) {
    // Strictly later: with `after` 2.0, an event at 2.0 is left out.
    if ((*e)["op"].asString() == op && (*e)["t"].asNumber() > after) found.push_back(e);
  }
  return found;
}

// Accepts the null that sceneShown gives when nothing matches.
double timeOf(const JsonValue* event) { return event ? (*event)["t"].asNumber() : -1; }

const JsonValue* sceneShown(const RunResult& run, const std::string& name) {
  return run.first([&](const JsonValue& e) {
    return e["ev"].asString() == "scene" && e["name"].asString() == name;
  });
}

}  // namespace testing_support
