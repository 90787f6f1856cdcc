/*
 * Turns script text into commands and back, both directions driven by one table of command words.
 * Parsing goes line by line: the comment is cut off, the word looked up, and the arguments checked
 * for count, form and range before the command is stored. The first problem stops the parse with a
 * message naming the line. Formatting finds the word by the command's kind and appends its name,
 * or its numbers and finger.
 */
#include "platform/headless/script.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/input/event.h"

namespace platform::headless {
namespace {

struct Syntax {
  Command::Kind kind;
  int numbers;  // how many numbers follow the command word
  bool finger;  // a finger may follow them
};

// Built on the first call and shared by parsing and formatting. Each kind needs exactly one word
// here, since formatCommand searches by kind.
const std::map<std::string, Syntax>& syntaxTable() {
  static const std::map<std::string, Syntax> table = {
      {"wait", {Command::Kind::kWait, 1, false}},
      {"down", {Command::Kind::kDown, 2, true}},
      {"move", {Command::Kind::kMove, 2, true}},
      {"up", {Command::Kind::kUp, 2, true}},
      {"tap", {Command::Kind::kTap, 2, true}},
      {"drag", {Command::Kind::kDrag, 5, true}},
      {"key", {Command::Kind::kKey, 1, false}},
      {"background", {Command::Kind::kBackground, 0, false}},
      {"foreground", {Command::Kind::kForeground, 0, false}},
      {"dump", {Command::Kind::kDump, 0, false}},
      {"screenshot", {Command::Kind::kScreenshot, 0, false}},
      {"answer", {Command::Kind::kAnswer, 0, false}},
  };
  return table;
}

// The whole word must be consumed, so "12x" fails because the x is left unread. The finite test
// matters because a NaN would slip through both range comparisons in readNumber.
bool parseNumber(const std::string& word, double& value) {
  std::istringstream in(word);
  in >> value;
  return in && in.eof() && std::isfinite(value);
}

// The values a number of a command may take: whole numbers where the game
// takes an int, and bounds that keep every conversion (to int, float or a
// frame count) defined.
struct Range {
  double low, high;
  bool whole;
  const char* what;
};

Range rangeOf(Command::Kind kind, std::size_t index, std::size_t count) {
  constexpr double kMaxSeconds = 1e7;     // about 116 days of frames
  constexpr double kMaxCoordinate = 1e6;  // design units, far outside any window
  const bool timed = kind == Command::Kind::kWait || kind == Command::Kind::kDrag;
  // A timed command's last number is its duration. In `drag 0 0 100 50 0.5` index 4 of 5 is the
  // time, and indexes 0 to 3 fall through to the coordinate range.
  if (timed && index + 1 == count) return {0, kMaxSeconds, false, "time in seconds"};
  if (kind == Command::Kind::kKey) return {0, double(INT_MAX), true, "key code"};
  return {-kMaxCoordinate, kMaxCoordinate, false, "coordinate"};
}

std::string formatLimit(double value) {
  char text[32];
  // Fixed notation shows a limit as 1000000 rather than 1e+06. to_chars writes no terminating
  // zero, so the string is built from the two pointers.
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

constexpr Range kFingerRange{0, kMaxFinger, true, "finger"};

// Reads `arg` as a number of `range`; returns what is wrong with it, or
// nothing.
std::string readNumber(const std::string& arg, const Range& range, double& value) {
  if (!parseNumber(arg, value)) return "bad number '" + arg + "'";
  if (range.whole && value != std::floor(value)) {
    return std::string(range.what) + " must be a whole number";
  }
  if (value < range.low || value > range.high) {
    return std::string(range.what) + " '" + arg + "' out of range (" + formatLimit(range.low) +
           " to " + formatLimit(range.high) + ")";
  }
  return {};
}

// A screenshot name becomes a file name: keep it to one plain path part.
bool isSafeName(const std::string& name) {
  // "." and ".." consist of allowed characters, so the loop below would accept them; they have to
  // be refused by name. A slash is not in the allowed set.
  if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// Appends to `commands` without clearing it. After a failure the commands of the earlier good
// lines are still there, so the caller must check the result before using them.
bool parseScript(std::istream& in, std::vector<Command>& commands, ScriptError& error) {
  std::string text;
  int lineNumber = 0;
  auto fail = [&](const std::string& word, const std::string& why) {
    error = {lineNumber, "script line " + std::to_string(lineNumber) + ": " + word + ": " + why};
    return false;
  };
  while (std::getline(in, text)) {
    ++lineNumber;
    // The cut is made at the first # even inside a word: `tap 10 20#hit` leaves `tap 10 20`.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::string word;
    // Blank and comment-only lines yield no command but have been counted, so reported line
    // numbers match the script.
    if (!(words >> word)) continue;
    auto it = syntaxTable().find(word);
    if (it == syntaxTable().end()) return fail(word, "unknown command");
    Command command{it->second.kind, {}, {}, lineNumber};
    std::vector<std::string> args;
    for (std::string arg; words >> arg;) args.push_back(arg);

    if (command.kind == Command::Kind::kScreenshot) {
      if (args.size() != 1) return fail(word, "expects one name");
      if (!isSafeName(args[0])) return fail(word, "name may only hold letters, digits, _ - .");
      command.name = args[0];
    } else if (command.kind == Command::Kind::kAnswer) {
      if (args.size() != 1 || (args[0] != "yes" && args[0] != "no")) {
        return fail(word, "expects yes or no");
      }
      command.name = args[0];
    } else if (command.kind == Command::Kind::kKey && args.size() == 1 && args[0] == "back") {
      // Stored as the key code, so formatCommand writes the number and not the word `back`.
      command.numbers = {double(engine::input::kKeyBack)};
    } else {
      const Syntax& syntax = it->second;
      // A finger is recognised by count alone: `tap` needs 2 numbers, so in `tap 10 20 3` the
      // extra 3 is the finger.
      if (syntax.finger && int(args.size()) == syntax.numbers + 1) {
        double finger = 0;
        const std::string problem = readNumber(args.back(), kFingerRange, finger);
        if (!problem.empty()) return fail(word, problem);
        command.finger = int(finger);
        // Must go before the checks below: the count has to match the table, and rangeOf finds a
        // drag's time by its being last.
        args.pop_back();
      }
      if (int(args.size()) != syntax.numbers) {
        return fail(word, "expects " + std::to_string(syntax.numbers) + " number(s)" +
                              (syntax.finger ? " and an optional finger" : ""));
      }
      for (const std::string& arg : args) {
        double value = 0;
        // The numbers stored so far give the index of this one, because each is pushed only after
        // it passes.
        const Range range = rangeOf(command.kind, command.numbers.size(), args.size());
        const std::string problem = readNumber(arg, range, value);
        if (!problem.empty()) return fail(word, problem);
        command.numbers.push_back(value);
      }
    }
    commands.push_back(std::move(command));
  }
  return true;
}

std::string formatCommand(const Command& command) {
  std::string line;
  for (const auto& [word, syntax] : syntaxTable()) {
    if (syntax.kind == command.kind) line = word;
  }
  if (command.kind == Command::Kind::kScreenshot || command.kind == Command::Kind::kAnswer) {
    return line + " " + command.name;
  }
  for (double value : command.numbers) {
    char text[32];
    // Without a format or precision, to_chars writes the shortest text that reads back to the same
    // double, so 0.1 stays 0.1.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    line += " " + std::string(text, end);
  }
  // Finger 0 is what parsing assumes when none is given, so leaving it out loses nothing. Commands
  // that take no finger keep 0 and print none.
  if (command.finger != 0) line += " " + std::to_string(command.finger);
  return line;
}

}  // namespace platform::headless
