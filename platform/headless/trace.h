// The trace of a headless run: JSON Lines, each with the virtual time "t"
// (seconds since launch) and the event "ev". Everything a test asserts on
// goes through here.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::headless {

// (key, JSON value) pairs of one event.
using Fields = std::vector<std::pair<std::string, std::string>>;

class Trace {
 public:
  // Writes to the file (created or truncated); an empty path writes nothing.
  explicit Trace(const std::string& path);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  void setTime(double seconds) { time_ = seconds; }
  double time() const { return time_; }

  // One event; `fields` follow "t" and "ev".
  void event(std::string_view ev, const Fields& fields);

 private:
  std::FILE* file_ = nullptr;
  double time_ = 0;
};

}  // namespace platform::headless
