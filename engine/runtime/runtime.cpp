/*
 * Keeps one heap-allocated record per run, holding the backend's service table, the audio engine,
 * the scene drawer and a screen change waiting for files. install() checks the table, ends a run
 * still going and wires the services into a fresh director; publishing the record is its last
 * step. frame(), whenScreenReady() and the service accessors work on that record, and shutdown()
 * drops it after the director.
 */
#include "engine/runtime/runtime.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/frame_drawing.h"
#include "engine/render/renderer.h"
#include "engine/runtime/asset_arrival.h"
#include "engine/storage/memory_store.h"

namespace engine::runtime {
namespace {

struct Installed {
  Services services;
  std::unique_ptr<audio::AudioEngine> audio;
  std::unique_ptr<storage::MemoryStore> historyInMemory;  // when the backend gives none
  std::optional<render::FrameDrawer> drawer;
  // A screen change waiting for its screen's files.
  std::string heldScreen;
  std::function<void()> heldChange;
};

std::unique_ptr<Installed>& table() {
  static std::unique_ptr<Installed> installed;
  return installed;
}

Installed& installed(const char* service) {
  if (!table()) {
    logError("engine: the %s was used with no runtime started", service);
    std::abort();
  }
  return *table();
}
}  // namespace

// Checks in a fixed order, so only the first gap is named. The optional entries (history,
// observer, assetMissing, arrival) are not looked at.
std::string_view missingService(const Services& s) {
  if (!s.view) return "view";
  if (s.assetsRoot.empty()) return "assets folder";
  if (!s.renderer && !s.drawsNothing) return "renderer";
  if (!s.audio) return "audio device";
  if (!s.settings) return "settings store";
  if (!s.clock) return "clock";
  if (!s.ads) return "ad service";
  if (!s.hostBridge) return "host bridge";
  if (!s.systemUi) return "system UI";
  return {};
}

bool install(Services services, std::string* error) {
  // Checked before shutdown(), so a table with a gap leaves a running game untouched.
  if (const std::string_view missing = missingService(services); !missing.empty()) {
    if (error) *error = "the backend gave no " + std::string(missing);
    return false;
  }
  shutdown();
  Director::reset();
  Director& director = Director::instance();
  auto run = std::make_unique<Installed>();
  run->services = std::move(services);
  Services& s = run->services;
  director.setOpenGLView(std::move(s.view));
  director.assets().setRoot(s.assetsRoot);
  if (s.assetMissing) director.assets().setMissingHook(s.assetMissing);
  director.setObserver(s.observer);
  render::Renderer::setCurrent(s.renderer);
  // The director gets the address of the drawer inside the heap record, which stays the same when
  // the record's pointer moves into table().
  if (s.renderer) director.setSceneDrawer(&run->drawer.emplace(*s.renderer));
  run->audio = std::make_unique<audio::AudioEngine>(*s.audio, director.assets());
  if (!s.history) {
    run->historyInMemory = std::make_unique<storage::MemoryStore>();
    // history() then reads this one pointer, whoever owns the store.
    s.history = run->historyInMemory.get();
  }
  table() = std::move(run);
  return true;
}

void launch(Application& app) {
  // Called only for its abort when no table is installed.
  installed("application launch");
  app.applicationDidFinishLaunching();
}

bool start(Application& app, Services services, std::string* error) {
  if (!install(std::move(services), error)) return false;
  launch(app);
  return true;
}

bool isInstalled() { return table() != nullptr; }

void frame(float dt) {
  if (Installed* run = table().get();
      run && run->heldChange && run->services.arrival->screenReady(run->heldScreen)) {
    // Taken out of the slot before the call, since the change may itself call whenScreenReady()
    // and fill the slot again; clearing it afterwards would lose that new change.
    std::function<void()> change = std::move(run->heldChange);
    run->heldChange = nullptr;
    change();
  }
  Director::instance().mainLoop(dt);
}

void whenScreenReady(std::string_view screen, std::function<void()> change) {
  Installed& run = installed("screen change");
  AssetArrival* arrival = run.services.arrival;
  if (!arrival || arrival->screenReady(screen)) {
    // An older change still held would otherwise run in a later frame, over this newer one.
    run.heldChange = nullptr;
    change();
    return;
  }
  log("assets: %.*s waits for its files", int(screen.size()), screen.data());
  // Copied, because the caller's view need not outlive this call.
  run.heldScreen = std::string(screen);
  run.heldChange = std::move(change);
  arrival->hurry(screen);
}

void shutdown() {
  if (!table()) return;
  Director::destroy();
  // A renderer made current by someone else since install() stays current.
  if (render::Renderer::current() == table()->services.renderer) {
    render::Renderer::setCurrent(nullptr);
  }
  table().reset();
}

audio::AudioEngine& audio() { return *installed("audio engine").audio; }
storage::SettingsStore& settings() { return *installed("settings store").services.settings; }
storage::SettingsStore& history() { return *installed("history store").services.history; }
Clock& clock() { return *installed("clock").services.clock; }
host::AdService& ads() { return *installed("ad service").services.ads; }
host::HostBridge& hostBridge() { return *installed("host bridge").services.hostBridge; }
host::SystemUi& systemUi() { return *installed("system UI").services.systemUi; }

}  // namespace engine::runtime
