// The headless runner's script: one command a line, `#` starts a comment.
// Coordinates are design units, origin bottom-left.
//
//   wait S | down X Y | move X Y | up X Y | tap X Y | drag X1 Y1 X2 Y2 S
//   key back | key N | background | foreground | dump | screenshot NAME
//   answer yes|no
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace platform::headless {

struct Command {
  enum class Kind {
    kWait,
    kDown,
    kMove,
    kUp,
    kTap,
    kDrag,
    kKey,
    kBackground,
    kForeground,
    kDump,
    kScreenshot,
    kAnswer
  };
  Kind kind;
  std::vector<double> numbers;  // seconds, coordinates or the key code
  std::string name;             // screenshot name, or the answer "yes" or "no"
  int line = 0;
};

struct ScriptError {
  int line = 0;
  std::string message;  // names the line number and the command
};

// Parses the whole script; on the first bad line returns false with `error`.
bool parseScript(std::istream& in, std::vector<Command>& commands, ScriptError& error);

// The command as a script line (without the line end) that parses back to it.
std::string formatCommand(const Command& command);

}  // namespace platform::headless
