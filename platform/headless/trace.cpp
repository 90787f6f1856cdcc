#include "platform/headless/trace.h"

#include <cmath>

#include "engine/core/json.h"

namespace platform::headless {

Trace::Trace(const std::string& path) {
  if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
}

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

void Trace::event(std::string_view ev, const Fields& fields) {
  if (!file_) return;
  // Virtual time is a whole number of frames; print it without float noise.
  const double t = std::round(time_ * 1e6) / 1e6;
  std::string line = "{\"t\":" + engine::json::number(t) + ",\"ev\":" + engine::json::quote(ev);
  for (const auto& [key, value] : fields) line += "," + engine::json::quote(key) + ":" + value;
  line += "}\n";
  std::fputs(line.c_str(), file_);
  std::fflush(file_);
}

}  // namespace platform::headless
