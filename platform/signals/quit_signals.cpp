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

QuitSignals::QuitSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
  const sigset_t set = quitSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  watcher_ = std::thread([this] { watch(); });
}

QuitSignals::~QuitSignals() {
  stopping_ = true;
  watcher_.join();
  const sigset_t set = quitSignalSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void QuitSignals::watch() {
  const sigset_t set = quitSignalSet();
  // A short wait, so that the destructor is heard within a tenth of a second.
  const timespec wait{0, 100'000'000};
  while (!stopping_) {
    const int received = sigtimedwait(&set, nullptr, &wait);
    if (received <= 0) continue;  // timeout or EINTR
    int none = 0;
    signal_.compare_exchange_strong(none, received);
    if (onSignal_) onSignal_(received);
  }
}

}  // namespace platform::signals
