// The game's executable: a window by default, headless with --headless.
#include <filesystem>
#include <iostream>

#include "app/app_delegate.h"
#include "app/command_line.h"
#include "engine/core/file_contents.h"
#include "engine/core/log.h"
#include "host/brightpath_activity.h"
#include "platform/hardening/monkey_run.h"
#include "shell/content_pack.h"

#ifdef BRIGHTPATH_HAS_DESKTOP
#include "app/desktop_glue.h"
#endif

namespace {

// The assets beside the executable: PREFIX/share/brightpath for an installed
// program (wherever the prefix was moved), build/assets in the build tree.
std::string defaultAssetsDir(const char* argv0) {
  std::error_code error;
  // The error_code overload reports failure instead of throwing, and canonical also resolves
  // symbolic links, so a link to the program still leads to its real directory.
  const auto exe = std::filesystem::canonical("/proc/self/exe", error);
  // A bare argv[0] such as "brightpath" has an empty parent path, which makes both candidates
  // below relative to the working directory.
  const auto bin = error ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
  // For /opt/game/bin/brightpath this gives /opt/game/share/brightpath.
  const auto installed = (bin / ".." / "share" / "brightpath").lexically_normal();
  if (std::filesystem::is_directory(installed, error)) return installed.string();
  // Returned without checking that it exists.
  return (bin / ".." / "assets").lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::parseCommandLine(argc, argv, options, error)) {
    std::cerr << "brightpath: " << error << "\n" << app::usage();
    return 2;
  }
  if (options.help) {
    std::cout << app::usage();
    return 0;
  }
  if (options.version) {
    std::cout << app::versionLine();
    return 0;
  }
  if (options.verbose) engine::setStderrLevel(engine::LogLevel::kDebug);
  // Must come before the language check, which reads the pack index from this directory.
  if (options.run.assetsDir.empty()) options.run.assetsDir = defaultAssetsDir(argv[0]);
  // With no language asked for, the index isn't read here at all.
  if (const std::string& language = options.start.language; !language.empty()) {
    const auto packs = content::parseIndex(
        engine::fileText(options.run.assetsDir + "/" + std::string(content::kIndexFile)));
    if (!content::isListed(packs, language)) {
      std::cerr << "brightpath: unknown language " << language << " (known: "
                << (packs.empty() ? "none: no content packs in " + options.run.assetsDir
                                  : content::tagList(packs))
                << ")\n";
      return 2;
    }
  }

  // The run options keep a bare pointer to this object. It stays valid because the run finishes
  // inside main's return statement.
  host::BrightpathActivity hostApp(options.moreAppsUrl);
  options.run.hostApp = &hostApp;
  AppDelegate delegate(options.start);
  if (options.monkeyEvents > 0) {
    // Count and seed are captured by value; the MonkeyRun itself is made only when the runner
    // calls this with its trace.
    options.run.extension = [events = options.monkeyEvents,
                             seed = options.run.seed](platform::headless::Trace& trace) {
      return std::make_unique<platform::hardening::MonkeyRun>(events, seed, trace);
    };
  }
#ifdef BRIGHTPATH_HAS_DESKTOP
  if (!options.headless) return app::runDesktop(delegate, options);
  // The headless runner receives only options.run, so whatever it needs must be in there by now.
  return platform::headless::runHeadless(delegate, options.run, app::offscreenFactory());
#else
  if (!options.headless) {
    std::cerr << "brightpath: this build has no window; run with --headless\n";
    return 2;
  }
  return platform::headless::runHeadless(delegate, options.run, nullptr);
#endif
}
