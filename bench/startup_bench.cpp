// Start to first frame of the game in a window against a bare SDL window:
// each iteration starts the program with a preloaded library that ends it
// at its first buffer swap, and times the whole process on the wall clock.
// Needs a display (under Xvfb: xvfb-run -s "-screen 0 1280x1024x24").
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ratio_report.h"

extern char** environ;

namespace {

// Runs the program to its first frame; the seconds it took, or < 0.
double timeToFirstFrame(const std::vector<std::string>& command) {
  std::vector<std::string> environment = {std::string("LD_PRELOAD=") + BRIGHTPATH_SWAP_COUNTER,
                                          "BRIGHTPATH_BENCH_SWAPS=1"};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("BRIGHTPATH_BENCH_SWAPS=", 0) != 0) {
      environment.push_back(entry);
    }
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

void startUp(benchmark::State& state, const std::vector<std::string>& command) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  for (auto _ : state) {
    const double seconds = timeToFirstFrame(command);
    if (seconds < 0) {
      state.SkipWithError((command[0] + " did not reach its first frame").c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_StartToFirstFrame_Brightpath(benchmark::State& state) {
  startUp(state, {BRIGHTPATH_GAME, "--assets", BRIGHTPATH_BENCH_ASSETS});
}
BENCHMARK(BM_StartToFirstFrame_Brightpath)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

void BM_StartToFirstFrame_BareSdlWindow(benchmark::State& state) {
  startUp(state, {BRIGHTPATH_BARE_WINDOW});
}
BENCHMARK(BM_StartToFirstFrame_BareSdlWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatio(argc, argv, "desktop start to first frame",
                             "BM_StartToFirstFrame_Brightpath",
                             "BM_StartToFirstFrame_BareSdlWindow", "ms");
}
