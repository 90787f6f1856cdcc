#include "platform/headless/script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/input/event.h"

namespace platform::headless {
namespace {

struct Syntax {
  Command::Kind kind;
  int numbers;  // how many numbers follow the command word
};

const std::map<std::string, Syntax>& syntaxTable() {
  static const std::map<std::string, Syntax> table = {
      {"wait", {Command::Kind::kWait, 1}},
      {"down", {Command::Kind::kDown, 2}},
      {"move", {Command::Kind::kMove, 2}},
      {"up", {Command::Kind::kUp, 2}},
      {"tap", {Command::Kind::kTap, 2}},
      {"drag", {Command::Kind::kDrag, 5}},
      {"key", {Command::Kind::kKey, 1}},
      {"background", {Command::Kind::kBackground, 0}},
      {"foreground", {Command::Kind::kForeground, 0}},
      {"dump", {Command::Kind::kDump, 0}},
      {"screenshot", {Command::Kind::kScreenshot, 0}},
      {"answer", {Command::Kind::kAnswer, 0}},
  };
  return table;
}

bool parseNumber(const std::string& word, double& value) {
  std::istringstream in(word);
  in >> value;
  return in && in.eof() && std::isfinite(value);
}

// A screenshot name becomes a file name: keep it to one plain path part.
bool isSafeName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool parseScript(std::istream& in, std::vector<Command>& commands, ScriptError& error) {
  std::string text;
  int lineNumber = 0;
  auto fail = [&](const std::string& word, const std::string& why) {
    error = {lineNumber, "script line " + std::to_string(lineNumber) + ": " + word + ": " + why};
    return false;
  };
  while (std::getline(in, text)) {
    ++lineNumber;
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::string word;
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
      command.numbers = {double(engine::input::kKeyBack)};
    } else {
      if (int(args.size()) != it->second.numbers) {
        return fail(word, "expects " + std::to_string(it->second.numbers) + " number(s)");
      }
      for (const std::string& arg : args) {
        double value = 0;
        if (!parseNumber(arg, value)) return fail(word, "bad number '" + arg + "'");
        command.numbers.push_back(value);
      }
      const bool timed =
          command.kind == Command::Kind::kWait || command.kind == Command::Kind::kDrag;
      if (timed && command.numbers.back() < 0) return fail(word, "time must not be negative");
      if (command.kind == Command::Kind::kKey &&
          command.numbers[0] != std::floor(command.numbers[0])) {
        return fail(word, "key code must be a whole number");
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
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    line += " " + std::string(text, end);
  }
  return line;
}

}  // namespace platform::headless
