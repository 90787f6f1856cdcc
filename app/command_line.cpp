#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "app/screen_catalog.h"
#include "shell/screen_catalog.h"

namespace app {
namespace {

template <class T>
bool parseInteger(std::string_view text, T& value, T min, T max) {
  T parsed{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size() || parsed < min || parsed > max) {
    return false;
  }
  value = parsed;
  return true;
}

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

const char* usage() {
  return "usage: brightpath [--headless] [--script FILE|-] [--trace FILE] [--store FILE]\n"
         "                  [--assets DIR] [--window WxH] [--start-time EPOCH_SECONDS]\n"
         "                  [--seed N] [--screenshot-dir DIR] [--monkey EVENTS]\n"
         "                  [--screen NAME [--letter N] [--level N]]\n"
         "                  [--more-apps-url URL]   the more-apps page (http:// or https://);\n"
         "                                          without it the page opens nothing\n";
}

bool parseCommandLine(int argc, char** argv, Options& options, std::string& error) {
  installScreenCatalog();  // --screen names are checked against it
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--headless") {
      options.headless = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (i + 1 >= argc) {
      error = "option " + std::string(arg) + " needs a value";
      return false;
    }
    const std::string_view value = argv[++i];
    bool ok = true;
    if (arg == "--script") {
      options.run.scriptPath = value;
    } else if (arg == "--trace") {
      options.run.tracePath = value;
    } else if (arg == "--store") {
      options.run.storePath = value;
    } else if (arg == "--assets") {
      options.run.assetsDir = value;
    } else if (arg == "--screenshot-dir") {
      options.run.screenshotDir = value;
    } else if (arg == "--window") {
      ok = parseWindow(value, options.run.window);
    } else if (arg == "--start-time") {
      int64_t seconds = 0;
      ok = parseInteger<int64_t>(value, seconds, 0, INT64_C(253402300799));
      options.run.startTime = std::time_t(seconds);
    } else if (arg == "--seed") {
      ok = parseInteger<uint64_t>(value, options.run.seed, 0, UINT64_MAX);
    } else if (arg == "--monkey") {
      ok = parseInteger<long>(value, options.monkeyEvents, 1, 1000000000L);
    } else if (arg == "--screen") {
      ok = shell::isKnownScreen(value);
      options.start.name = value;
    } else if (arg == "--letter") {
      ok = parseInteger(value, options.start.letter, 1, 26);
    } else if (arg == "--more-apps-url") {
      options.moreAppsUrl = value;
    } else if (arg == "--level") {
      ok = parseInteger(value, options.start.level, 1, 4);
    } else {
      error = "unknown option " + std::string(arg);
      return false;
    }
    if (!ok) {
      error = "bad value for " + std::string(arg) + ": '" + std::string(value) + "'";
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
