// The executable's options: switches and valued options in any order,
// unknown names named as unknown, and the help a parent can read.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
  bool ok;
  app::Options options;
  std::string error;
};

// Takes the arguments by value because argv needs writable strings that live through the call. The
// program name goes in before any pointer is taken, since inserting may move the strings.
Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "brightpath");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Parsed parsed{false, {}, {}};
  parsed.ok = app::parseCommandLine(int(argv.size()), argv.data(), parsed.options, parsed.error);
  return parsed;
}

TEST(CommandLine, SwitchesTakeNoValueWhereverTheyStand) {
  // A switch in last place has nothing after it, so a parser that wanted a value for every option
  // would fail here.
  const Parsed last = parse({"--window", "800x1280", "--fullscreen"});
  ASSERT_TRUE(last.ok) << last.error;
  EXPECT_TRUE(last.options.fullscreen);
  EXPECT_EQ(last.options.run.window, (engine::Size{800, 1280}));
  const Parsed alone = parse({"--version"});
  ASSERT_TRUE(alone.ok) << alone.error;
  EXPECT_TRUE(alone.options.version);
  // Asking for help must not end the parsing: the switches around it are still set.
  const Parsed all = parse({"--headless", "--fullscreen", "-h", "--version"});
  ASSERT_TRUE(all.ok) << all.error;
  EXPECT_TRUE(all.options.headless && all.options.fullscreen && all.options.help);
}

TEST(CommandLine, BadOptionsAreNamedForWhatIsWrong) {
  // The misspelt names stand last without a value, yet must be reported as unknown, not as lacking
  // one. "800" has a value but no "x" and height.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--fulscreen"}, "unknown option --fulscreen"},
      {{"--versio"}, "unknown option --versio"},
      {{"--window"}, "option --window needs a value"},
      {{"--window", "800"}, "bad value for --window: '800'"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.args);
    EXPECT_FALSE(parsed.ok) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(CommandLine, TheHelpGroupsTheOptionsAndSaysWhereProgressIsKept) {
  const std::string help = app::usage();
  size_t at = 0;
  for (const char* part : {"Playing:", "--fullscreen", "--window WxH", "--version",
                           "Development:", "--screen NAME", "Headless testing:", "--headless",
                           "--script", "Escape", "F11", "~/.local/state/brightpath/settings"}) {
    // Each search starts where the previous part was found, so a part that appears only earlier in
    // the text fails.
    const size_t found = help.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " (in this order) in:\n" << help;
    at = found;
  }
  // Searching backwards from position 0 can match only there, so this tests how the line begins.
  EXPECT_EQ(std::string(app::versionLine()).rfind("brightpath ", 0), 0u);
}

}  // namespace
