// A console reporter that also keeps each benchmark's wall time per
// iteration, so that a program can end by printing how it compares with its
// peer, and the main that does so.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The time of the first benchmark whose name starts with `prefix`; 0 if none ran.
  double time(const std::string& prefix) const {
    for (const auto& [name, value] : times_) {
      if (name.rfind(prefix, 0) == 0) return value;
    }
    return 0;
  }

 private:
  std::map<std::string, double> times_;
};

struct Comparison {
  const char* what;
  const char* ours;
  const char* peer;
  const char* unit;
};

// Runs the benchmarks, then prints for each comparison that ran
// "<what>: Brightpath A, peer B (<unit>), ratio A/B".
inline int runWithRatios(int argc, char** argv, const std::vector<Comparison>& comparisons) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Comparison& c : comparisons) {
    const double a = reporter.time(c.ours), b = reporter.time(c.peer);
    if (a > 0 && b > 0) {
      std::printf("%s: Brightpath %.2f, peer %.2f (%s), ratio %.2f\n", c.what, a, b, c.unit, a / b);
    }
  }
  benchmark::Shutdown();
  return 0;
}

inline int runWithRatio(int argc, char** argv, const char* what, const char* ours, const char* peer,
                        const char* unit) {
  return runWithRatios(argc, argv, {{what, ours, peer, unit}});
}

}  // namespace bench
