/*
 * Turns the program's arguments into an Options record, or into one error message. Two tables
 * drive it: switches that set a flag, and options whose handler checks and stores the argument
 * that follows. Arguments are read left to right and the first bad one ends the reading, with
 * everything stored before it left in place. Nothing is acted on here; even help and version only
 * set flags for the caller.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "app/screen_catalog.h"
#include "shell/letter_rules.h"
#include "shell/screen_catalog.h"

namespace app {
namespace {

// Reads the whole text as a decimal number from min to max, both included. On failure value keeps
// what it had, so a default survives.
template <class T>
bool parseInteger(std::string_view text, T& value, T min, T max) {
  T parsed{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The end test refuses trailing characters, as in "12x". Empty text, a leading space or plus
  // sign, and numbers too large for T fail through ec.
  if (ec != std::errc() || end != text.data() + text.size() || parsed < min || parsed > max) {
    return false;
  }
  value = parsed;
  return true;
}

// Splits at the first small x: "800x600" gives 800 and 600. "800x" fails on its empty height and
// "800x600x2" on the rest "600x2". The size is written only when both numbers are good.
bool parseWindow(std::string_view text, engine::Size& size) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  int width = 0, height = 0;
  if (!parseInteger(text.substr(0, x), width, 1, 16384)) return false;
  if (!parseInteger(text.substr(x + 1), height, 1, 16384)) return false;
  size = {float(width), float(height)};
  return true;
}

}  // namespace

// The ranges, names and defaults in this text are typed by hand, so a change to the tables in
// parseCommandLine must be repeated here.
const char* usage() {
  return "usage: brightpath [OPTION]...\n"
         "An alphabet game for children of two to six.\n"
         "\n"
         "Playing:\n"
         "  --fullscreen          start in full screen\n"
         "  --window WxH          the window's size in pixels (default 1024x768)\n"
         "  --store FILE          keep progress in FILE instead of the default below\n"
         "  --language TAG        play in that language: en-US (the default), en-GB or\n"
         "                        it-IT (the grown-ups' corner switches it too)\n"
         "  --more-apps-url URL   the page the home screen's more-games button opens\n"
         "                        (http:// or https://); without it the button opens nothing\n"
         "  --verbose             print every log line on standard error (by default only\n"
         "                        warnings and errors)\n"
         "  --version             print the version and exit\n"
         "  -h, --help            print this help and exit\n"
         "\n"
         "Development:\n"
         "  --assets DIR          the pictures and sounds (default: share/brightpath beside\n"
         "                        the program's folder, or the build's assets folder)\n"
         "  --preferred-languages TAGS  without --language or a kept choice, the first\n"
         "                        of these (comma-separated, the most wanted first) a\n"
         "                        language of the game matches (the web page passes the\n"
         "                        browser's)\n"
         "  --screen NAME         start on that screen instead of the logo\n"
         "  --letter N            ... with that letter (1-26)\n"
         "  --level N             ... at that level (1-4)\n"
         "\n"
         "Headless testing:\n"
         "  --headless            no window: a virtual clock in frames of 1/60 s\n"
         "  --script FILE|-       the commands to play (- reads standard input)\n"
         "  --trace FILE          write what happens as JSON lines\n"
         "  --start-time SECONDS  the virtual wall clock's start (Unix time)\n"
         "  --seed N              the seed of the random sources\n"
         "  --screenshot-dir DIR  where the script's screenshots go (default .)\n"
         "  --monkey EVENTS       that many seeded random events after the script\n"
         "  The window's options --window, --store, --assets and --screen apply too.\n"
         "\n"
         "Keys: the mouse, or a finger on a touch screen, is the child's finger.\n"
         "Escape is the back key (on the home screen it asks whether to quit).\n"
         "F11 switches full screen on and off.\n"
         "\n"
         "Progress is kept in $XDG_STATE_HOME/brightpath/settings, which is\n"
         "~/.local/state/brightpath/settings when XDG_STATE_HOME is not set.\n"
         "Removing that file starts the game afresh.\n";
}

// BRIGHTPATH_VERSION has to be a string literal, because it is joined to its neighbours at compile
// time.
const char* versionLine() { return "brightpath " BRIGHTPATH_VERSION "\n"; }

// On false, error is set and options may be partly filled, so the caller should not use them. When
// an option is repeated, the later value replaces the earlier one.
bool parseCommandLine(int argc, char** argv, Options& options, std::string& error) {
  installScreenCatalog();  // --screen names are checked against it
  // The tables hold pointers and references into options, so a match writes straight to the
  // caller's record.
  const std::pair<std::string_view, bool*> switches[] = {
      {"--headless", &options.headless}, {"--fullscreen", &options.fullscreen},
      {"--version", &options.version},   {"--verbose", &options.verbose},
      {"--help", &options.help},         {"-h", &options.help},
  };
  auto& run = options.run;
  auto& start = options.start;
  // Each option that takes a value, with what it does to it (false: a bad value).
  const std::pair<std::string_view, std::function<bool(std::string_view)>> valued[] = {
      {"--script", [&](std::string_view v) { return run.scriptPath = v, true; }},
      {"--trace", [&](std::string_view v) { return run.tracePath = v, true; }},
      {"--store", [&](std::string_view v) { return run.storePath = v, true; }},
      {"--assets", [&](std::string_view v) { return run.assetsDir = v, true; }},
      {"--screenshot-dir", [&](std::string_view v) { return run.screenshotDir = v, true; }},
      {"--more-apps-url", [&](std::string_view v) { return options.moreAppsUrl = v, true; }},
      {"--language", [&](std::string_view v) { return start.language = v, !v.empty(); }},
      {"--preferred-languages",
       [&](std::string_view v) {
         // Cleared first, so that a repeated option replaces the list instead of adding to it.
         start.preferredLanguages.clear();
         for (size_t from = 0; from <= v.size();) {
           // With no further comma, find returns npos and min turns it into the text's length, so
           // the last tag needs no special case. For "en-GB,,it" from goes 0, 6, 7, 10: the empty
           // piece is skipped and two tags are kept.
           const size_t comma = std::min(v.find(',', from), v.size());
           if (comma > from) start.preferredLanguages.emplace_back(v.substr(from, comma - from));
           from = comma + 1;
         }
         return true;
       }},
      {"--window", [&](std::string_view v) { return parseWindow(v, run.window); }},
      {"--start-time",
       [&](std::string_view v) {
         // Parsed as a 64-bit number and then converted, so the parsing does not depend on the
         // width of time_t.
         int64_t seconds = 0;
         const bool ok = parseInteger<int64_t>(v, seconds, 0, INT64_C(253402300799));
         run.startTime = std::time_t(seconds);
         return ok;
       }},
      {"--seed",
       [&](std::string_view v) { return parseInteger<uint64_t>(v, run.seed, 0, UINT64_MAX); }},
      {"--monkey",
       [&](std::string_view v) {
         return parseInteger<long>(v, options.monkeyEvents, 1, 1000000000L);
       }},
      {"--screen", [&](std::string_view v) { return start.name = v, shell::isKnownScreen(v); }},
      {"--letter",
       [&](std::string_view v) {
         return parseInteger(v, start.letter, 1, shell::letters::kCount);
       }},
      {"--level", [&](std::string_view v) { return parseInteger(v, start.level, 1, 4); }},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The whole argument must match, so "--window=800x600" is an unknown option; the value has to
    // be the next argument.
    const auto flag = std::find_if(std::begin(switches), std::end(switches),
                                   [arg](const auto& s) { return s.first == arg; });
    if (flag != std::end(switches)) {
      *flag->second = true;
      continue;
    }
    const auto option = std::find_if(std::begin(valued), std::end(valued),
                                     [arg](const auto& o) { return o.first == arg; });
    if (option == std::end(valued)) {
      error = "unknown option " + std::string(arg);
      return false;
    }
    // Checked before the read below, as an option in last place has no argument after it.
    if (i + 1 >= argc) {
      error = "option " + std::string(arg) + " needs a value";
      return false;
    }
    // Stepping i here keeps the loop from reading the value as an option. It is taken as it
    // stands, even with a leading dash, which lets "--script -" through.
    const std::string_view value = argv[++i];
    if (!option->second(value)) {
      error = "bad value for " + std::string(arg) + ": '" + std::string(value) + "'";
      // A wrong screen name also gets the list of known ones, which installScreenCatalog has
      // filled by now.
      if (arg == "--screen") {
        error += " (screens:";
        for (std::string_view name : shell::knownScreens()) error += " " + std::string(name);
        error += ")";
      }
      return false;
    }
  }
  return true;
}

}  // namespace app
