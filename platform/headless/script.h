// The headless runner's script: one command a line, `#` starts a comment.
// Coordinates are design units, origin bottom-left.
//
//   wait S | down X Y [F] | move X Y [F] | up X Y [F] | tap X Y [F]
//   drag X1 Y1 X2 Y2 S [F] | key back | key N | background | foreground
//   dump | screenshot NAME | answer yes|no
//
// F is the finger, 0 to kMaxFinger, 0 when left out; each finger is a touch
// of its own, as on a real screen.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace platform::headless {

inline constexpr int kMaxFinger = 9;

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
  int finger = 0;  // the touch commands' finger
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
