#include "platform/signals/quit_signals.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>

namespace platform::signals {
namespace {

sigset_t quitSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, s);
  return set;
}

}  // namespace

void QuitSignals::block() {
  const sigset_t set = quitSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

QuitSignals::QuitSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
  block();
  watcher_ = std::thread([this] { watch(); });
}

QuitSignals::~QuitSignals() {
  stopping_ = true;
  // Wakes the watcher now rather than at the end of its wait (the program's
  // end would otherwise wait up to a tenth of a second for it). The signal is
  // the watcher's own: taken by its wait, or dropped with the thread.
  pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
  const sigset_t set = quitSignalSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void QuitSignals::watch() {
  const sigset_t set = quitSignalSet();
  // A short wait as well, so that stopping is seen even without the wake-up.
  const timespec wait{0, 100'000'000};
  while (!stopping_) {
    const int received = sigtimedwait(&set, nullptr, &wait);
    // A timeout, EINTR, or the destructor's wake-up: an ending is no request.
    if (received <= 0 || stopping_) continue;
    int none = 0;
    signal_.compare_exchange_strong(none, received);
    if (onSignal_) onSignal_(received);
  }
}

}  // namespace platform::signals
