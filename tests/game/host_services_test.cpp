// The ad service and the host app's methods as the headless runner records
// them: a small test screen makes each call on a key, and the trace says
// what reached the services.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/host/host_services.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/file_store.h"
#include "host/ad_calls.h"
#include "host/brightpath_activity.h"
#include "host/host_activity.h"
#include "tests/support/in_process_run.h"

namespace {

using testing_support::JsonValue;
using testing_support::RunResult;

// Key codes of the test screen's calls.
enum CallKey {
  // The codes run on from 101, so kUnknownLookups is 108. A script names a call by its number, and
  // the switch in callScreen() maps the number back to the call.
  kHideBanner = 101,
  kShowBanner,
  kShowBannerAt0,
  kShowFullScreen,
  kOpenMoreApps,
  kAlertDialougeBox,
  kWriteRecord,
  kUnknownLookups,
};

// Results of the lookups that should fail.
std::vector<bool> lookupResults;

// Builds the scene that stands in for the game's first screen. Its one layer carries a keyboard
// listener, so a script line such as "key 102" becomes exactly one host call, here showBanner()
// without a placement.
std::unique_ptr<engine::Scene> callScreen() {
  auto scene = engine::Scene::create();
  scene->setName("CallScreen");
  auto* layer = scene->addChild(std::make_unique<engine::Layer>());
  auto keys = std::make_unique<engine::input::EventListenerKeyboard>();
  keys->onKeyReleased = [](engine::input::KeyCode key, engine::input::Event*) {
    switch (key) {
      case kHideBanner:
        host::hideBanner();
        break;
      case kShowBanner:
        host::showBanner();
        break;
      case kShowBannerAt0:
        // Placement 0 is a real value, distinct from giving none: the trace shows "placement":0
        // here and "placement":null for the call above.
        host::showBanner(0);
        break;
      case kShowFullScreen:
        host::showFullScreenAd();
        break;
      case kOpenMoreApps:
        host::openMoreApps();
        break;
      case kAlertDialougeBox:
        host::AlertDialougeBox();
        break;
      case kWriteRecord:
        // No flush is asked for here, so the flush that the quit test sees in the trace has to
        // come from the quit itself.
        engine::runtime::settings().setIntegerForKey("levels11", 1);
        break;
      case kUnknownLookups: {
        engine::host::HostBridge& bridge = engine::runtime::hostBridge();
        const std::string_view activity = host::kActivityClass;
        // Each lookup breaks one thing: the letter case of the name, a name the class doesn't
        // offer, an empty name, a signature with an argument, another class, an empty class. The
        // last three use method names that do work with the right class and signature, so only the
        // part under test can make them fail.
        lookupResults = {
            bridge.callStaticMethod(activity, "openMoreapps", "()V"),
            bridge.callStaticMethod(activity, "exitGame", "()V"),
            bridge.callStaticMethod(activity, "", "()V"),
            bridge.callStaticMethod(activity, "AlertDialougeBox", "(I)V"),
            bridge.callStaticMethod("org/brightpath/game/Other", "openMoreApps", "()V"),
            bridge.callStaticMethod("", "AlertDialougeBox", "()V"),
        };
        break;
      }
      default:
        break;
    }
  };
  // The listener is tied to the layer, so it must be registered after the layer has been added to
  // the scene, and the handler must be set before the listener is moved away.
  engine::input::dispatcher().addEventListenerWithSceneGraphPriority(std::move(keys), layer);
  return scene;
}

// Runs a script on the call screen with a host app present. The options hold only a pointer to the
// activity, which is a local here, so it has to outlive the run; it does, because runInProcess()
// hands back a finished result before this function returns.
RunResult runCalls(const std::string& script, const std::string& moreAppsAddress = {},
                   const std::string& storePath = {}) {
  host::BrightpathActivity activity(moreAppsAddress);
  platform::headless::HeadlessOptions options;
  options.hostApp = &activity;
  options.storePath = storePath;
  AppDelegate::StartScreen start;
  start.createScene = callScreen;
  return testing_support::runInProcess(script, start, options);
}

// The trailing newline ends the script line, so calls can be joined with + and no separator.
std::string key(int code) { return "key " + std::to_string(code) + "\n"; }

// The events that the services and the host app's methods write, in order,
// as compact text; `expected` lines are put in the same form.
void expectServiceEvents(const RunResult& run, const std::vector<std::string>& expected,
                         const std::string& context = {}) {
  std::vector<std::string> seen, wanted;
  for (const JsonValue& e : run.events) {
    const std::string ev = e["ev"].asString();
    // Other events, such as scenes and dumps, are left out so that the comparison can be exact. Of
    // the store's events only a flush counts; the write made by kWriteRecord must not appear in
    // the expected lists.
    if (ev == "ads" || ev == "host" || ev == "ui" || ev == "quit" || ev == "log" ||
        (ev == "store" && e["op"].asString() == "flush")) {
      seen.push_back(e.text());
    }
  }
  for (const std::string& line : expected) {
    // Parsing and printing again removes differences of spacing between the literals and the
    // trace. A literal with a typing error becomes an "unparsable" entry, which fails the
    // comparison and shows the line at fault.
    const auto value = JsonValue::parse(line);
    wanted.push_back(value ? value->text() : "unparsable: " + line);
  }
  EXPECT_EQ(seen, wanted) << context;
}

TEST(HostServices, AdRequestsAreTracedWithTheirFields) {
  // Keys take no script time: the first three calls all carry t 0.5, and the wait of 1 puts the
  // last at 1.5.
  const RunResult run = runCalls("wait 0.5\n" + key(kHideBanner) + key(kShowBanner) +
                                 key(kShowBannerAt0) + "wait 1\n" + key(kShowFullScreen));
  ASSERT_EQ(run.exitStatus, 0);
  expectServiceEvents(run, {
                               R"({"t":0.5,"ev":"ads","op":"hide_banner"})",
                               R"({"t":0.5,"ev":"ads","op":"show_banner","placement":null})",
                               R"({"t":0.5,"ev":"ads","op":"show_banner","placement":0})",
                               R"({"t":1.5,"ev":"ads","op":"show_fullscreen"})",
                           });
}

TEST(HostServices, AnUnknownMethodClassOrSignatureDoesNothingAndReportsNothing) {
  // The vector is shared by the whole process, so results of an earlier run must go before this
  // one.
  lookupResults.clear();
  const RunResult run =
      runCalls("answer yes\nwait 0.5\n" + key(kUnknownLookups) + "wait 0.5\ndump\n",
               "https://example.org/apps");
  ASSERT_EQ(run.exitStatus, 0);
  // Comparing with six entries also proves that the key reached the screen; without it the cleared
  // vector would be empty and differ.
  EXPECT_EQ(lookupResults, std::vector<bool>(6, false));
  expectServiceEvents(run, {});
  EXPECT_NE(run.lastDump(), nullptr) << "the run went on to its end";
}

TEST(HostServices, WithoutAHostAppEveryLookupFailsSilently) {
  platform::headless::HeadlessOptions options;  // no host app
  AppDelegate::StartScreen start;
  start.createScene = callScreen;
  // The answer is set to yes so that a quit question asked by mistake would end the run before the
  // dump, which the last check would notice.
  const RunResult run = testing_support::runInProcess(
      "answer yes\n" + key(kOpenMoreApps) + key(kAlertDialougeBox) + "wait 1\ndump\n", start,
      options);
  ASSERT_EQ(run.exitStatus, 0);
  expectServiceEvents(run, {});
  EXPECT_NE(run.lastDump(), nullptr);
}

TEST(HostServices, TheMoreAppsPageOpensOnlyAWebAddress) {
  struct Case {
    const char* address;
    bool opened;
    bool refused;  // one log line says so
  };
  const Case cases[] = {
      {"https://example.org/more-games?from=brightpath", true, false},
      {"HTTP://example.org", true, false},
      {"", false, false},  // not set: nothing happens
      {"ftp://example.org/apps", false, true},
      {"file:///etc/passwd", false, true},
      {"javascript:alert(1)", false, true},
      {"--help", false, true},
      {"https://", false, true},
      {"https://example.org/a page", false, true},
      {"https://example.org/\n--new-window", false, true},
  };
  for (const Case& c : cases) {
    const RunResult run = runCalls(key(kOpenMoreApps) + "wait 0.1\n", c.address);
    ASSERT_EQ(run.exitStatus, 0) << c.address;
    std::vector<std::string> expected;
    // The lines are pushed in trace order: the log line or the opened page comes first, and the
    // host event closes the call. That last event is expected in every case, even when nothing was
    // opened.
    if (c.refused) {
      expected.push_back(R"({"t":0,"ev":"log","text":"more apps: the address is not an )"
                         R"(http:// or https:// address; not opened"})");
    }
    if (c.opened) {
      expected.push_back(std::string(R"({"t":0,"ev":"ui","op":"open_url","url":")") + c.address +
                         "\"}");
    }
    expected.push_back(R"({"t":0,"ev":"host","op":"openMoreApps"})");
    expectServiceEvents(run, expected, c.address);
  }
}

TEST(HostServices, NoToTheQuitQuestionKeepsTheGameRunning) {
  // The first question comes before any answer line and the second after "answer no". Both must
  // give the same events, which pins no as the runner's default answer.
  const RunResult run = runCalls("wait 0.5\n" + key(kAlertDialougeBox) + "answer no\n" +
                                 key(kAlertDialougeBox) + "wait 1\ndump\n");
  ASSERT_EQ(run.exitStatus, 0);
  const std::string asked =
      R"({"t":0.5,"ev":"ui","op":"ask_yes_no","text":"Quit Brightpath?","answer":"no"})";
  const std::string called = R"({"t":0.5,"ev":"host","op":"AlertDialougeBox"})";
  expectServiceEvents(run, {asked, called, asked, called});
  const JsonValue* dump = run.lastDump();
  ASSERT_NE(dump, nullptr);
  // The question was asked at 0.5 and the script waits 1 more, so a dump at 1.5 shows the clock
  // went on after both refusals.
  EXPECT_NEAR((*dump)["t"].asNumber(), 1.5, 1e-6);
}

TEST(HostServices, YesToTheQuitQuestionSavesTheStoreAndEndsTheRunCleanly) {
  const std::string dir = testing_support::makeTempDir();
  const std::string storePath = dir + "/settings";
  // The banner key is due at 3.5, well after the quit at 0.5, so an ads event in the trace would
  // mean that the script had kept running.
  const RunResult run = runCalls("wait 0.5\n" + key(kWriteRecord) + "answer yes\n" +
                                     key(kAlertDialougeBox) + "wait 3\n" + key(kShowBanner),
                                 {}, storePath);
  ASSERT_EQ(run.exitStatus, 0);
  // The order matters: the store is flushed before the quit is recorded, so progress is on disk by
  // the time the run ends.
  expectServiceEvents(
      run, {
               R"({"t":0.5,"ev":"ui","op":"ask_yes_no","text":"Quit Brightpath?","answer":"yes"})",
               R"({"t":0.5,"ev":"store","op":"flush"})",
               R"({"t":0.5,"ev":"host","op":"AlertDialougeBox"})",
               R"({"t":0.5,"ev":"quit"})",
           });
  EXPECT_EQ(run.events.back()["ev"].asString(), "quit") << "nothing runs after the quit";
  EXPECT_FALSE(engine::Director::exists()) << "the run tore everything down";
  // A new store reads the file afresh, so the value found is what the run left on disk and not
  // something held in memory.
  engine::storage::FileStore store(storePath);
  EXPECT_EQ(store.getIntegerForKey("levels11"), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
