// Start to first frame of the game in a window against a bare SDL window:
// each iteration starts the program with a preloaded library that tells the
// benchmark, through a pipe, when its first buffer swap has returned, then
// ends it. Timed on the wall clock to that moment, and also to the
// process's end: the kernel's tearing down of the address space after the
// frame is no part of start-up, and on some machines it runs in the
// exiting process for one program and in the background for another.
// Then the end: SIGTERM to the process's exit, once it has run a while.
// Needs a display (under Xvfb: xvfb-run -s "-screen 0 1280x1024x24").
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_report.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// How long a program runs before it is sent SIGTERM: past its first frames
// and its audio device's opening.
constexpr std::chrono::milliseconds kRunBeforeSigterm{1500};

// Starts the program, with the frame-counting library preloaded when
// `swaps` > 0 (it ends the program at that frame, and first writes a byte
// to `swapFd` when that is not -1); 0 when it did not start.
pid_t spawn(const std::vector<std::string>& command, int swaps, int swapFd = -1) {
  std::vector<std::string> environment;
  if (swaps > 0) {
    environment = {std::string("LD_PRELOAD=") + BRIGHTPATH_SWAP_COUNTER,
                   "BRIGHTPATH_BENCH_SWAPS=" + std::to_string(swaps)};
    if (swapFd >= 0) environment.push_back("BRIGHTPATH_BENCH_SWAP_FD=" + std::to_string(swapFd));
  }
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("BRIGHTPATH_BENCH_SWAP", 0) != 0) {
      environment.push_back(entry);
    }
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : 0;
}

bool exitedCleanly(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the program to its first frame; the seconds from its start to the
// return of its first swap, or < 0.
double timeToFirstFrame(const std::vector<std::string>& command) {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);  // the write end alone goes to the program
  const auto start = Clock::now();
  const pid_t pid = spawn(command, 1, ends[1]);
  ::close(ends[1]);
  char told = 0;
  const bool swapped = pid && ::read(ends[0], &told, 1) == 1;
  const auto swappedAt = Clock::now();
  ::close(ends[0]);
  if (!pid || !exitedCleanly(pid) || !swapped) return -1;
  return std::chrono::duration<double>(swappedAt - start).count();
}

// Runs the program to its first frame; the seconds from its start to its
// end there, or < 0.
double timeToEndAtFirstFrame(const std::vector<std::string>& command) {
  const auto start = Clock::now();
  const pid_t pid = spawn(command, 1);
  if (!pid || !exitedCleanly(pid)) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the program a while, then the seconds from SIGTERM to its exit, or < 0.
double timeFromSigtermToExit(const std::vector<std::string>& command) {
  const pid_t pid = spawn(command, 0);
  if (!pid) return -1;
  std::this_thread::sleep_for(kRunBeforeSigterm);
  const auto start = Clock::now();
  kill(pid, SIGTERM);
  if (!exitedCleanly(pid)) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& command,
              double (*measure)(const std::vector<std::string>&)) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  for (auto _ : state) {
    const double seconds = measure(command);
    if (seconds < 0) {
      state.SkipWithError((command[0] + " did not run to the end cleanly").c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// A folder of the benchmark's own for the game's progress, out of the
// user's: the store looks through its folder, which a shared temporary
// folder would make slow.
struct StoreFolder {
  StoreFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "startup_bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~StoreFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

// The game with its progress kept out of the user's own.
std::vector<std::string> game() {
  static const StoreFolder folder;
  return {BRIGHTPATH_GAME, "--assets", BRIGHTPATH_BENCH_ASSETS, "--store",
          folder.path + "/settings"};
}

void BM_StartToFirstFrame_Brightpath(benchmark::State& state) {
  timeRuns(state, game(), timeToFirstFrame);
}
BENCHMARK(BM_StartToFirstFrame_Brightpath)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

void BM_StartToFirstFrame_BareSdlWindow(benchmark::State& state) {
  timeRuns(state, {BRIGHTPATH_BARE_WINDOW}, timeToFirstFrame);
}
BENCHMARK(BM_StartToFirstFrame_BareSdlWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

void BM_StartToEndAtFirstFrame_Brightpath(benchmark::State& state) {
  timeRuns(state, game(), timeToEndAtFirstFrame);
}
BENCHMARK(BM_StartToEndAtFirstFrame_Brightpath)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

void BM_StartToEndAtFirstFrame_BareSdlWindow(benchmark::State& state) {
  timeRuns(state, {BRIGHTPATH_BARE_WINDOW}, timeToEndAtFirstFrame);
}
BENCHMARK(BM_StartToEndAtFirstFrame_BareSdlWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

void BM_SigtermToExit_Brightpath(benchmark::State& state) {
  timeRuns(state, game(), timeFromSigtermToExit);
}
BENCHMARK(BM_SigtermToExit_Brightpath)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

void BM_SigtermToExit_BareSdlWindow(benchmark::State& state) {
  timeRuns(state, {BRIGHTPATH_BARE_WINDOW}, timeFromSigtermToExit);
}
BENCHMARK(BM_SigtermToExit_BareSdlWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatios(
      argc, argv,
      {{"desktop start to first frame", "BM_StartToFirstFrame_Brightpath",
        "BM_StartToFirstFrame_BareSdlWindow", "ms"},
       {"desktop start to the end at the first frame", "BM_StartToEndAtFirstFrame_Brightpath",
        "BM_StartToEndAtFirstFrame_BareSdlWindow", "ms"},
       {"desktop SIGTERM to exit", "BM_SigtermToExit_Brightpath", "BM_SigtermToExit_BareSdlWindow",
        "ms"}});
}
