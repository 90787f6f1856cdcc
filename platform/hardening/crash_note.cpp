/*
 * Writes one line to standard error when the game crashes, aborts or freezes, naming the event and
 * seed needed to replay it. install() sets the handlers, setEvent() records each event and
 * restarts the watchdog alarm, and uninstall() restores the default actions. The handlers get
 * their facts from the globals here, as a signal passes them nothing else.
 */
#include "platform/hardening/crash_note.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

// Present only when a sanitizer's runtime is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace platform::hardening::crash_note {
namespace {

uint64_t seed_ = 0;
// Read inside signal handlers, hence volatile; -1 means that no event has started.
volatile long event_ = -1;
bool installed_ = false;
bool sanitized_ = false;

// Signal-safe number formatting into `out`; returns the end.
char* writeNumber(char* out, uint64_t value) {
  // The largest 64-bit number has 20 digits.
  char digits[24];
  int n = 0;
  do {
    // Digits come out last first, so 305 is stored as 5, 0, 3 and copied backwards. The do loop
    // makes 0 print one digit.
    digits[n++] = char('0' + value % 10);
    value /= 10;
  } while (value);
  while (n) *out++ = digits[--n];
  return out;
}

char* append(char* out, const char* text) {
  while (*text) *out++ = *text++;
  return out;
}

void writeNote(const char* what) {
  // append() checks no bounds: the longest note, with three 20-digit numbers, takes 188 bytes.
  // Longer texts must still fit.
  char line[256];
  char* out = append(line, "\nmonkey: ");
  out = append(out, what);
  out = append(out, " at event ");
  out = writeNumber(out, uint64_t(event_ < 0 ? 0 : event_));
  out = append(out, " of the run with seed ");
  out = writeNumber(out, seed_);
  out = append(out, "; replay with the same options and --monkey ");
  // One more than the event's index: event 41 prints 42.
  out = writeNumber(out, uint64_t(event_ < 0 ? 0 : event_) + 1);
  out = append(out, "\n");
  // write() may be called in a signal handler, unlike printf().
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line, size_t(out - line));
}

void onSanitizerDeath() { writeNote("a sanitizer stopped the game"); }

void onFatalSignal(int signal) {
  writeNote(signal == SIGABRT ? "the game aborted" : "the game crashed");
  ::raise(signal);  // the handler was reset: the default action follows
}

void onWatchdog(int) {
  // SIGABRT goes back to its default before the abort, or onFatalSignal() would write a second
  // note.
  writeNote("an event ran for too long (the game froze)");
  ::signal(SIGABRT, SIG_DFL);
  std::abort();
}

void setHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void install(uint64_t seed) {
  seed_ = seed;
  event_ = -1;
  installed_ = true;
  // The weak symbol is null when no sanitizer runtime is linked in.
  sanitized_ = __sanitizer_set_death_callback != nullptr;
  if (sanitized_) {
    __sanitizer_set_death_callback(onSanitizerDeath);
  } else {
    // A sanitizer runtime handles these itself, and reports better.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
      setHandler(signal, onFatalSignal, SA_RESETHAND);
  }
  setHandler(SIGABRT, onFatalSignal, SA_RESETHAND);
  setHandler(SIGALRM, onWatchdog, 0);
}

void uninstall() {
  // The alarm is cancelled before SIGALRM gets its default action back, because that action would
  // end the process.
  if (!installed_) return;
  ::alarm(0);
  // The sanitizer's call-back stays: a leak is found only at exit, after
  // the last event.
  if (!sanitized_) {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(signal, SIG_DFL);
  }
  ::signal(SIGABRT, SIG_DFL);
  ::signal(SIGALRM, SIG_DFL);
  installed_ = false;
}

void setEvent(long index, unsigned limitSeconds) {
  // Recorded before the alarm is set, so a freeze is blamed on this event. Each alarm replaces the
  // last one, giving every event the full limit; 0 sets none.
  event_ = index;
  ::alarm(limitSeconds);
}

}  // namespace platform::hardening::crash_note
