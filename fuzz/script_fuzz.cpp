// Feeds arbitrary bytes to the headless runner's script parser. A script it
// accepts must hold only commands with finite numbers and non-negative
// times, and each command must parse back to itself from its script line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script.h"

namespace {

using platform::headless::Command;

bool sameCommand(const Command& a, const Command& b) {
  return a.kind == b.kind && a.numbers == b.numbers && a.name == b.name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::headless;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<Command> commands;
  ScriptError error;
  if (!parseScript(in, commands, error)) {
    if (error.message.empty() || error.line <= 0) std::abort();
    return 0;
  }
  for (const Command& command : commands) {
    for (double n : command.numbers) {
      if (!std::isfinite(n)) std::abort();
    }
    const bool timed = command.kind == Command::Kind::kWait || command.kind == Command::Kind::kDrag;
    if (timed && command.numbers.back() < 0) std::abort();
    std::istringstream line(formatCommand(command));
    std::vector<Command> again;
    if (!parseScript(line, again, error) || again.size() != 1 || !sameCommand(again[0], command)) {
      std::abort();
    }
  }
  return 0;
}
