// The engine's log: printf-style lines, each with a level, to standard error
// and to any sink the platform installs (the headless trace). The sink takes
// every line, whatever its level; standard error takes the lines at or above
// its threshold (warnings by default). Main thread only.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel {
  kDebug,    // a developer's diagnostics: what the game did and why
  kInfo,     // what the program did for the user (a file saved, a signal taken)
  kWarning,  // a fault it worked around (a bad asset, a damaged store)
  kError,    // something the user asked for that could not be done
};

// Writes one line (no trailing newline needed). `log` is kDebug.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The lowest level standard error shows (kDebug shows every line).
void setStderrLevel(LogLevel level);

// Receives every line after it went to standard error. One sink at a time;
// an empty function removes it.
using LogSink = std::function<void(std::string_view line)>;
void setLogSink(LogSink sink);

}  // namespace engine
