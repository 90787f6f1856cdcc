// The audio devices' case table on the Web Audio device, for the test page
// (index.html, case_driver.js). The page hands over the table, then runs
// each case a step at a time, settling between steps (fetching and decoding
// are asynchronous); the case is heard through the page's sound graph, as
// graph_watch.js sees it, never through what this side asked for.
#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/director.h"
#include "engine/core/json.h"
#include "platform/web/web_audio_device.h"
#include "tests/audio/audio_cases.h"

namespace {

// clang-format off
EM_JS(void, graph_asked, (unsigned id, const char* file), {
  window.audioGraph.asked(id, UTF8ToString(file));
});
EM_JS(double, graph_effect_level, (unsigned id), { return window.audioGraph.effectLevel(id); });
EM_JS(double, graph_music_level, (), { return window.audioGraph.musicLevel(); });
EM_JS(int, graph_sounding_effects, (), { return window.audioGraph.soundingEffects(); });
// clang-format on

class GraphListener final : public audio_cases::Listener {
 public:
  void asked(engine::audio::EffectId id, const std::string& file) override {
    graph_asked(id, file.c_str());
  }
  // The page waits, between two steps.
  void wait(double seconds) override { waiting_ += seconds; }
  float effectLevel(engine::audio::EffectId id) override { return float(graph_effect_level(id)); }
  float musicLevel() override { return float(graph_music_level()); }
  int soundingEffects() override { return graph_sounding_effects(); }

  double takeWait() {
    const double seconds = waiting_;
    waiting_ = 0;
    return seconds;
  }

 private:
  double waiting_ = 0;
};

// The case under way, on a fresh director, device and engine.
struct Session {
  std::unique_ptr<engine::audio::AudioDevice> device;
  std::unique_ptr<engine::audio::AudioEngine> audio;
  std::unique_ptr<audio_cases::CaseRun> run;
};

std::optional<audio_cases::Table> table;
GraphListener listener;
Session session;
std::string answer;

void endCase() {
  session.run.reset();
  session.audio.reset();
  session.device.reset();
  if (engine::Director::exists()) engine::Director::destroy();
}

}  // namespace

int main() { return 0; }

// Takes the case table's text: the number of cases, or -1 (the reason in
// the page's log) when it is not a case table.
extern "C" EMSCRIPTEN_KEEPALIVE int audio_cases_load(const char* text) {
  endCase();
  std::string error;
  table = audio_cases::Table::parse(text ? text : "", error);
  if (!table) {
    emscripten_log(EM_LOG_ERROR, "audio cases: %s", error.c_str());
    return -1;
  }
  return int(table->cases.size());
}

// Begins case `index` on the Web Audio device, or on a device that plays
// nothing when `silent`: the reason the case does not apply to the web
// device, or "" when it does (and its steps may run).
extern "C" EMSCRIPTEN_KEEPALIVE const char* audio_cases_begin(int index, int silent) {
  endCase();
  answer = "no such case";
  if (!table || index < 0 || size_t(index) >= table->cases.size()) return answer.c_str();
  engine::Director::reset();
  engine::AssetLocator& assets = engine::Director::instance().assets();
  if (silent) {
    session.device = std::make_unique<engine::audio::NullAudioDevice>();
  } else {
    session.device = std::make_unique<platform::web::WebAudioDevice>("");
  }
  session.audio = std::make_unique<engine::audio::AudioEngine>(*session.device, assets);
  session.run = std::make_unique<audio_cases::CaseRun>(
      table->cases[size_t(index)], table->tolerance, *session.audio, assets, listener);
  answer = session.run->skipReason("web");
  return answer.c_str();
}

// Runs the next step: the seconds the page is to wait before it settles
// and goes on, or -1 once the case is done.
extern "C" EMSCRIPTEN_KEEPALIVE double audio_cases_step() {
  if (!session.run || session.run->done()) return -1;
  session.run->step();
  return listener.takeWait();
}

// The case's outcome as JSON: {"name", "expectsSound", "failures"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* audio_cases_outcome() {
  if (!session.run) return "null";
  answer = "{\"name\":" + engine::json::quote(session.run->name()) +
           ",\"expectsSound\":" + (session.run->expectsSound() ? "true" : "false") +
           ",\"failures\":[";
  const char* comma = "";
  for (const std::string& failure : session.run->failures()) {
    answer += comma + engine::json::quote(failure);
    comma = ",";
  }
  answer += "]}";
  return answer.c_str();
}
