// Turns the signals that ask a program to end (SIGTERM from a session's
// logout or `kill`, SIGINT from Ctrl-C, SIGHUP from a closed terminal) into
// a quit request the main loop reads, so that it saves and tears down as at
// a normal end instead of dying mid-frame.
//
// The signals are blocked in the creating thread, and so in every thread it
// starts afterwards, and taken by a watching thread of this object's own:
// create it first thing, before any library starts threads, or call block()
// first thing and create it later (a signal that arrives in between waits
// for the watcher). POSIX only.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace platform::signals {

class QuitSignals {
 public:
  // `onSignal` runs on the watching thread, once per signal received, after
  // requested() has become true; it may be empty. It must only do what is
  // safe from another thread (set flags, post events, end child processes).
  explicit QuitSignals(std::function<void(int signal)> onSignal = {});
  // Blocks the quit signals in the calling thread, as the constructor does,
  // without starting the watcher yet.
  static void block();
  // Stops watching and unblocks the signals again (one still pending is then
  // delivered with its usual effect).
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // Whether a quit signal has arrived; any thread.
  bool requested() const { return signal_.load() != 0; }
  // The first signal that arrived, 0 when none.
  int signal() const { return signal_.load(); }

 private:
  void watch();

  std::function<void(int)> onSignal_;
  std::atomic<int> signal_{0};
  std::atomic<bool> stopping_{false};
  std::thread watcher_;
};

}  // namespace platform::signals
