/*
 * Plays the monkey's events one at a time through the runner's player and looks for a finding
 * after each. The constructor installs the process-wide crash note and the destructor removes it,
 * so the note covers the run's whole lifetime. The runner must have asked for the game's store
 * before the events start, because the store is used here without a check that it exists. A run
 * ends in one of two ways: a report with status 1, or a summary with status 0.
 */
#include "platform/hardening/monkey_run.h"

#include <cstdio>
#include <map>

#include "engine/core/director.h"
#include "engine/core/json.h"
#include "platform/hardening/crash_note.h"
#include "platform/hardening/monkey.h"

namespace platform::hardening {

using namespace platform::headless;  // the runner's commands, trace and frame
namespace {

using engine::json::number;
using engine::json::quote;

// Joins the commands with "; " into one line, so that the trace holds an event as script text.
std::string scriptOf(const std::vector<Command>& commands) {
  std::string text;
  for (const Command& c : commands) text += (text.empty() ? "" : "; ") + formatCommand(c);
  return text;
}

}  // namespace

MonkeyRun::MonkeyRun(long events, uint64_t seed, Trace& trace)
    : events_(events), seed_(seed), trace_(trace) {
  crash_note::install(seed);
}

MonkeyRun::~MonkeyRun() { crash_note::uninstall(); }

int MonkeyRun::afterScript(const ScriptPlayer& player) {
  Monkey monkey(seed_, engine::Director::instance().getWinSize());
  std::map<std::string, long> eventsPerScene;
  long played = 0;
  for (; played < events_ && !player.quitRequested(); ++played) {
    const long index = played;
    // Set before the event is chosen or played, so a crash or freeze from here on is put down to
    // this index.
    crash_note::setEvent(index, kEventSecondsLimit);
    const engine::Scene* shown = player.shownScene();
    const std::string sceneName = shown ? shown->getName() : "";
    ++eventsPerScene[sceneName];
    const std::vector<Command> commands = monkey.next(shown);
    // Written before the commands run, so the event stands in the trace ahead of whatever it
    // causes.
    if (trace_.isOpen()) {
      trace_.event("monkey", {{"index", number(double(index))},
                              {"scene", quote(sceneName)},
                              {"script", quote(scriptOf(commands))}});
    }
    // The commands are played to the end even if one of them raises a fault; findings are read
    // only after the whole event.
    for (const Command& command : commands) {
      player.execute(command);
      input_.afterInput();
    }
    if (std::string finding = findingAfterEvent(); !finding.empty()) {
      report(index, finding);
      return 1;
    }
  }
  store_->checkFile();
  if (!store_->fault().empty()) {
    report(events_ - 1, store_->fault());
    return 1;
  }
  summarise(played, eventsPerScene);
  return 0;
}

// When one event causes both faults, the input fault is the one reported.
std::string MonkeyRun::findingAfterEvent() {
  if (!input_.fault().empty()) return input_.fault();
  return store_->fault();
}

void MonkeyRun::report(long index, const std::string& finding) {
  trace_.event("monkey_finding", {{"index", number(double(index))},
                                  {"seed", number(double(seed_))},
                                  {"finding", quote(finding)}});
  // Events count from zero, so a finding at event 41 takes 42 events to replay.
  std::fprintf(stderr,
               "monkey: finding at event %ld of the run with seed %llu: %s\n"
               "monkey: replay with the same options and --monkey %ld\n",
               index, static_cast<unsigned long long>(seed_), finding.c_str(), index + 1);
}

// An event counts for the scene shown before it was played. The map lists the screens in name
// order, and "(none)" stands for no scene or one without a name.
void MonkeyRun::summarise(long played, const std::map<std::string, long>& eventsPerScene) {
  std::string screens;
  for (const auto& [name, count] : eventsPerScene) {
    screens += (screens.empty() ? "" : ", ") + (name.empty() ? "(none)" : name) + " " +
               std::to_string(count);
  }
  std::fprintf(stderr,
               "monkey: %ld events from seed %llu, no finding%s; %.0f s of game time running; "
               "store: %d flushes, %d failed\nmonkey: events per screen: %s\n",
               played, static_cast<unsigned long long>(seed_),
               played < events_ ? " (then the game quit)" : "", input_.activeSeconds(),
               store_->flushes(), store_->failedFlushes(), screens.c_str());
  trace_.event("monkey_done", {{"events", number(double(played))},
                               {"seed", number(double(seed_))},
                               {"screens", quote(screens)}});
}

}  // namespace platform::hardening
