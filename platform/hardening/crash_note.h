// A note for the moment the process dies: a fixed line (which run, which
// event) written to standard error when a sanitizer reports, on a fatal
// signal, on abort, or when the watchdog finds one step running too long.
// Process-wide; one note at a time.
#pragma once

#include <cstdint>

namespace platform::hardening::crash_note {

// Installs the handlers and the watchdog; the note names `seed`.
void install(uint64_t seed);
// Removes them again, but for the sanitizer's call-back (a leak report
// comes at exit).
void uninstall();
// The event now running; re-arms the watchdog for `limitSeconds`.
void setEvent(long index, unsigned limitSeconds);

}  // namespace platform::hardening::crash_note
