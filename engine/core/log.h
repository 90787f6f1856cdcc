// The engine's log: printf-style lines to standard error and to any sink the
// platform installs (the headless trace). Main thread only.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Writes one line (no trailing newline needed).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every line after it went to standard error. One sink at a time;
// an empty function removes it.
using LogSink = std::function<void(std::string_view line)>;
void setLogSink(LogSink sink);

}  // namespace engine
