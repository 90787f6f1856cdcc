/*
 * Formats a whole line, writes it to standard error, then passes it to the installed sink.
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

}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up its va_list, so it gets a copy and leaves args for the pass that
  // writes.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  va_end(args);

  std::fprintf(stderr, "%s\n", line.c_str());
  if (sink()) sink()(line);
}

void setLogSink(LogSink sink_) { sink() = std::move(sink_); }

}  // namespace engine
