/*
 * Formats each line once, then offers it to standard error and to the sink. Both settings live in
 * function-local statics, built on first use, so logging works even while other statics are being
 * initialised.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

namespace engine {
namespace {

LogSink& sink() {
  static LogSink instance;
  return instance;
}

LogLevel& stderrLevel() {
  static LogLevel level = LogLevel::kWarning;
  return level;
}

__attribute__((format(printf, 2, 0))) void write(LogLevel level, const char* format, va_list args) {
  va_list copy;
  // Measuring uses up an argument list, so it works on a copy and leaves args for the second pass.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);

  if (level >= stderrLevel()) std::fprintf(stderr, "%s\n", line.c_str());
  if (sink()) sink()(line);
}

}  // namespace

// A macro because va_start has to run inside the variadic function itself; it relies on the
// parameter being called format.
#define ENGINE_LOG_AT(level)    \
  va_list args;                 \
  va_start(args, format);       \
  write((level), format, args); \
  va_end(args)

void log(const char* format, ...) { ENGINE_LOG_AT(LogLevel::kDebug); }
void logInfo(const char* format, ...) { ENGINE_LOG_AT(LogLevel::kInfo); }
void logWarning(const char* format, ...) { ENGINE_LOG_AT(LogLevel::kWarning); }
void logError(const char* format, ...) { ENGINE_LOG_AT(LogLevel::kError); }

#undef ENGINE_LOG_AT

void setStderrLevel(LogLevel level) { stderrLevel() = level; }

void setLogSink(LogSink sink_) { sink() = std::move(sink_); }

}  // namespace engine
