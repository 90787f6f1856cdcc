// The one place that runs the engine for a backend: it owns the service
// table and the start / frame / shutdown sequence. A backend makes its
// devices, hands them over in a Services table, translates its events into
// the director's input and runs its loop, calling frame() once per frame:
//
//   start(app, services)  ->  frame(dt) ... frame(dt)  ->  shutdown()
//
// The game reaches the services through the functions at the bottom. Main
// thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the accessors below return, so that callers can use it at once.
#include "engine/audio/audio_engine.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/host/host_services.h"
#include "engine/host/system_ui.h"
#include "engine/runtime/services.h"
#include "engine/storage/settings_store.h"

namespace engine::runtime {

// Installs a whole table in a fresh director: the view, the assets folder,
// the renderer, the audio rules over the audio device, the rest as given.
// False, with `error` naming the first entry missing, when the table has a
// gap; nothing is installed then. Tests of pieces that use services install
// a table without launching an application.
bool install(Services services, std::string* error);
// Tells the application that launching has finished (it runs its first
// scene). The table must be installed.
void launch(Application& app);
// install() and, when it succeeds, launch().
bool start(Application& app, Services services, std::string* error);
bool isInstalled();

// One frame: a held screen change whose files are in is made, actions,
// call-backs and transitions advance by dt seconds (unless paused), the
// running scene is drawn, removed nodes are destroyed.
void frame(float dt);

// Runs `change` (which builds the named screen) once every file that screen
// loads is in: at once where the assets are there from the start, otherwise
// at the first frame after they have arrived, the running scene going on
// until then. A later call replaces a change still held.
void whenScreenReady(std::string_view screen, std::function<void()> change);

// Ends the run: the scenes go while the services they may call are still
// there, then the table. The backend may then destroy its devices.
void shutdown();

// The installed services. Reaching one with no table installed is a
// programming error: it is logged and the process aborts.
audio::AudioEngine& audio();
storage::SettingsStore& settings();
// The store the backend keeps the record of play in (Services::history).
storage::SettingsStore& history();
Clock& clock();
host::AdService& ads();
host::HostBridge& hostBridge();
host::SystemUi& systemUi();

}  // namespace engine::runtime
