// The desktop backend on SDL's offscreen video driver and dummy audio
// driver: a whole run with queued OS events, and the SDL2_mixer audio engine.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/host/host_services.h"
#include "engine/host/system_ui.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "platform/desktop/desktop_run.h"
#include "platform/desktop/sdl_audio_device.h"
#include "platform/signals/quit_signals.h"
#include "render_test_support.h"

// Leak reports from inside SDL2 itself (stripped, so only its module can
// match): the GL library the desktop run keeps loaded leaves SDL's EGL
// bookkeeping behind when SDL shuts down.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }

namespace platform::desktop {
namespace {
using engine::Vec2;

// No window system and no sound card needed: SDL's offscreen video driver
// (Mesa EGL) and its dummy audio driver, unless the caller chose others.
const bool kDrivers = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The initializer runs with the other static objects, before a test starts SDL, and the 0 passed
  // to setenv keeps a value that is already in the environment.
  return true;
}();

// The test owns this record and the app only refers to it, because the Director is gone once run()
// returns and nothing can be asked of it then.
struct Seen {
  bool launched = false;
  int background = 0, foreground = 0;
  std::vector<std::pair<char, Vec2>> touches;  // 'b'egan, 'm'oved, 'e'nded in world units
  std::vector<int> keysReleased;
  bool rendererInstalled = false;
  engine::Size frameSize;
};

// SDL copies the event into its queue, so callers may pass locals. SDL_PushEvent returns 1 for a
// queued event, 0 for a filtered one and a negative number on error. The ASSERT leaves only this
// function; the caller goes on.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// Coordinates are window pixels from the top left. The button mask of a motion stays 0 even in
// mid-drag, so only the press queued before it marks it as part of a drag.
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union: the member filled in must be the one that the type names.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.which = 0;
  } else {
    e.button.x = x, e.button.y = y, e.button.which = 0, e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Only the key symbol is set; the scan code, modifiers and repeat count stay 0.
SDL_Event key(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  return e;
}

// A touch listener on `target` that writes every touch into `seen`.
void recordTouches(Seen& seen, engine::Node* target) {
  // The callbacks keep a reference to `seen`, so it must outlive the listener, which the
  // dispatcher owns from the last line on.
  auto touches = std::make_unique<engine::input::EventListenerTouchOneByOne>();
  touches->onTouchBegan = [&seen](engine::input::Touch* t, engine::input::Event*) {
    seen.touches.push_back({'b', t->getLocation()});
    // Accepts the touch, so that its moves and its end are recorded as well.
    return true;
  };
  touches->onTouchMoved = [&seen](engine::input::Touch* t, engine::input::Event*) {
    seen.touches.push_back({'m', t->getLocation()});
  };
  touches->onTouchEnded = [&seen](engine::input::Touch* t, engine::input::Event*) {
    seen.touches.push_back({'e', t->getLocation()});
  };
  engine::input::dispatcher().addEventListenerWithSceneGraphPriority(std::move(touches), target);
}

// Queues its whole script while launching, before the event loop has handled anything. The loop
// then takes the events in the order pushed, with the quit last, so everything before it has been
// dealt with when run() returns.
class ScriptedApp : public engine::Application {
 public:
  explicit ScriptedApp(Seen& seen) : seen_(seen) {}

  bool applicationDidFinishLaunching() override {
    engine::Director& director = engine::Director::instance();
    seen_.launched = true;
    // Read during the launch itself, to show that game code can already use the renderer there.
    seen_.rendererInstalled = engine::render::Renderer::current() != nullptr;
    seen_.frameSize = director.getOpenGLView()->getFrameSize();
    director.getOpenGLView()->setDesignResolutionSize(1024, 768);
    auto scene = engine::Scene::create();
    auto* layer = scene->addChild(std::make_unique<engine::Layer>());
    // The test writes no such picture, so the run must also get through its frames with a sprite
    // whose file is absent.
    layer->addChild(engine::render::Sprite::create("absent.png"));
    auto keys = std::make_unique<engine::input::EventListenerKeyboard>();
    keys->onKeyReleased = [this](engine::input::KeyCode k, engine::input::Event*) {
      // Only releases are recorded: the SDL_KEYDOWN in the script must leave no trace here.
      seen_.keysReleased.push_back(k);
    };
    recordTouches(seen_, layer);
    engine::input::dispatcher().addEventListenerWithSceneGraphPriority(std::move(keys), layer);
    director.runWithScene(std::move(scene));

    // One drag. With a window 768 high, y is flipped as 768 - 100 = 668 for the press and 768 -
    // 150 = 618 for the move and the release.
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    push(mouse(SDL_MOUSEMOTION, 200, 150));
    push(mouse(SDL_MOUSEBUTTONUP, 200, 150));
    push(mouse(SDL_MOUSEMOTION, 300, 300));  // no button: not a touch
    // Escape and the back key must both arrive as the same engine key code, while the letter must
    // not reach the listener.
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    push(key(SDL_KEYUP, SDLK_ESCAPE));
    push(key(SDL_KEYUP, SDLK_AC_BACK));
    push(key(SDL_KEYUP, SDLK_a));
    // Three window events but one trip to the background and back: each counter must end at 1.
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_HIDDEN));  // already in the background
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    return true;
  }
  void applicationDidEnterBackground() override { ++seen_.background; }
  void applicationWillEnterForeground() override { ++seen_.foreground; }

 private:
  Seen& seen_;
};

TEST(DesktopRun, LaunchesRunsEventsAndQuits) {
  engine::render::testing::TempAssets assets;
  Seen seen;
  ScriptedApp app(seen);
  DesktopOptions options;
  options.assetsFolder = assets.root();
  options.settingsPath = assets.path("settings");
  // run() blocks until the queued quit is handled, so all that follows looks at a finished run.
  ASSERT_EQ(run(app, options), 0);
  ASSERT_TRUE(seen.launched);
  EXPECT_TRUE(seen.rendererInstalled);
  EXPECT_EQ(seen.frameSize, engine::Size(1024, 768));
  // Window (100, 100) from the top-left is world (100, 668) from the bottom-left.
  const std::vector<std::pair<char, Vec2>> expected = {
      {'b', {100, 668}}, {'m', {200, 618}}, {'e', {200, 618}}};
  // Comparing the whole list also proves that nothing extra came in: a motion without a button
  // would add a fourth entry.
  EXPECT_EQ(seen.touches, expected);
  // One 6 from Escape and one from SDLK_AC_BACK; SDLK_a adds nothing.
  EXPECT_EQ(seen.keysReleased, (std::vector<int>{6, 6}));
  EXPECT_EQ(seen.background, 1);
  EXPECT_EQ(seen.foreground, 1);
  // The run must take down the Director it used, or the next test would start with this one's
  // state.
  EXPECT_FALSE(engine::Director::exists());
}

// An upright window with the game's 4:3 band: presses on the band land in
// design units, presses on the empty bands above and below begin nothing.
class LetterboxApp : public engine::Application {
 public:
  explicit LetterboxApp(Seen& seen) : seen_(seen) {}

  bool applicationDidFinishLaunching() override {
    engine::Director& director = engine::Director::instance();
    seen_.launched = true;
    // Set before the frame size is read, since the size recorded must be the band's: 768 wide at
    // 4:3 is 576 high, which leaves (1024 - 576) / 2 = 224 empty rows above and below.
    director.getOpenGLView()->setNarrowestAspect(4.0f / 3);
    seen_.frameSize = director.getOpenGLView()->getFrameSize();
    // The band is 768 pixels wide for 1024 design units, so one window pixel is 4/3 of a unit.
    director.getOpenGLView()->setDesignResolutionSize(1024, 768);
    auto scene = engine::Scene::create();
    auto* layer = scene->addChild(std::make_unique<engine::Layer>());
    recordTouches(seen_, layer);
    director.runWithScene(std::move(scene));
    // The band is rows 224 to 800 of the 768 x 1024 window.
    push(mouse(SDL_MOUSEBUTTONDOWN, 384, 100));  // above the band
    // The release of a press that began nothing must not be recorded as an end either.
    push(mouse(SDL_MOUSEBUTTONUP, 384, 100));
    push(mouse(SDL_MOUSEBUTTONDOWN, 0, 224));  // the band's top-left corner
    // Column 384 is 384 * 4/3 = 512 units. Row 512 is 288 rows into the band, or 384 units down,
    // which is 768 - 384 = 384 units up.
    push(mouse(SDL_MOUSEBUTTONUP, 384, 512));
    push(mouse(SDL_MOUSEBUTTONDOWN, 700, 1000));  // below the band
    push(mouse(SDL_MOUSEBUTTONUP, 700, 1000));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

 private:
  Seen& seen_;
};

TEST(DesktopRun, AnUprightWindowMapsPressesThroughTheBandOnly) {
  engine::render::testing::TempAssets assets;
  Seen seen;
  LetterboxApp app(seen);
  DesktopOptions options;
  options.windowWidth = 768;
  options.windowHeight = 1024;
  options.assetsFolder = assets.root();
  options.settingsPath = assets.path("settings");
  ASSERT_EQ(run(app, options), 0);
  ASSERT_TRUE(seen.launched);
  EXPECT_EQ(seen.frameSize, engine::Size(768, 576));
  // Only the middle press of the three shows up, as one beginning and one end.
  const std::vector<std::pair<char, Vec2>> expected = {{'b', {0, 768}}, {'e', {512, 384}}};
  EXPECT_EQ(seen.touches, expected);
}

// Launches, asks the quit question (no dialog can show off screen), makes
// each ad request, and asks to quit on the back key.
struct QuitSeen {
  bool launched = false;
  // Starts as true, so that only a real No from the question can turn it false.
  bool answeredYes = true;
  int keysReleased = 0;
  int touchesBegan = 0;
  bool ranOn = false;
  bool layerDestroyed = false;
  // Lines are copied, because the log sink is handed only a view of each.
  std::vector<std::string> log;
};

// Reports its own destruction, which shows that the scene tree was really freed. The flag must
// outlive the scene, so it lives in the test's record.
class WatchedLayer : public engine::Layer {
 public:
  explicit WatchedLayer(bool& destroyed) : destroyed_(destroyed) {}
  ~WatchedLayer() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

class QuittingApp : public engine::Application {
 public:
  explicit QuittingApp(QuitSeen& seen) : seen_(seen) {}

  bool applicationDidFinishLaunching() override {
    engine::Director& director = engine::Director::instance();
    seen_.launched = true;
    director.getOpenGLView()->setDesignResolutionSize(1024, 768);
    seen_.answeredYes = engine::runtime::systemUi().askYesNo("Quit Brightpath?");
    // Four requests of different kinds, with and without a banner argument, which together may log
    // just one line.
    engine::runtime::ads().showBanner(std::nullopt);
    engine::runtime::ads().showBanner(0);
    engine::runtime::ads().showFullScreenAd();
    engine::runtime::ads().hideBanner();

    auto scene = engine::Scene::create();
    auto* layer = scene->addChild(std::make_unique<WatchedLayer>(seen_.layerDestroyed));
    auto keys = std::make_unique<engine::input::EventListenerKeyboard>();
    keys->onKeyReleased = [this](engine::input::KeyCode, engine::input::Event*) {
      ++seen_.keysReleased;
      // Asks from inside an event callback, while the loop is still working through the queue; the
      // press queued behind this key must then be dropped.
      engine::Director::instance().requestQuit();
    };
    auto touches = std::make_unique<engine::input::EventListenerTouchOneByOne>();
    touches->onTouchBegan = [this](engine::input::Touch*, engine::input::Event*) {
      ++seen_.touchesBegan;
      return true;
    };
    engine::input::dispatcher().addEventListenerWithSceneGraphPriority(std::move(keys), layer);
    engine::input::dispatcher().addEventListenerWithSceneGraphPriority(std::move(touches), layer);
    // Should the request go unheard, the window closes after a while.
    layer->scheduleOnce(
        [this](float) {
          // Noted before the quit is pushed: the run would still end with code 0, and this flag is
          // what makes the test fail instead of hanging.
          seen_.ranOn = true;
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        },
        2);
    director.runWithScene(std::move(scene));

    // No SDL_QUIT is queued here, unlike in the other apps, so the loop can end in time only
    // through the key handler's request.
    push(key(SDL_KEYUP, SDLK_ESCAPE));
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));  // after the request: never handled
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

 private:
  QuitSeen& seen_;
};

TEST(DesktopRun, AQuitRequestEndsTheLoopAndTearsEverythingDown) {
  engine::render::testing::TempAssets assets;
  QuitSeen seen;
  QuittingApp app(seen);
  DesktopOptions options;
  options.assetsFolder = assets.root();
  options.settingsPath = assets.path("settings");
  // No display for the dialog, even on a developer's desktop.
  std::vector<std::pair<std::string, std::string>> displays;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    // The value is copied into a string before the variable is unset, since getenv's pointer need
    // not stay valid afterwards.
    if (const char* value = std::getenv(name)) displays.emplace_back(name, value);
    ::unsetenv(name);
  }
  // The sink refers to the local `seen`, so it has to be removed before this test returns.
  engine::setLogSink([&seen](std::string_view line) { seen.log.emplace_back(line); });
  const int code = run(app, options);
  // The sink and the display variables are put back before the first ASSERT, which could otherwise
  // leave the test early and pass the changes on to later tests.
  engine::setLogSink({});
  for (const auto& [name, value] : displays) ::setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(seen.launched);
  EXPECT_FALSE(seen.answeredYes) << "a question that cannot be shown answers No";
  EXPECT_EQ(seen.keysReleased, 1);
  EXPECT_EQ(seen.touchesBegan, 0);
  EXPECT_FALSE(seen.ranOn);
  EXPECT_TRUE(seen.layerDestroyed);
  EXPECT_FALSE(engine::Director::exists());
  // Counts lines by how they start, so that any details logged after the prefix do not matter.
  auto count = [&seen](std::string_view start) {
    return std::count_if(seen.log.begin(), seen.log.end(),
                         [start](const std::string& line) { return line.starts_with(start); });
  };
  EXPECT_EQ(count("the question could not be shown"), 1);
  EXPECT_EQ(count("ads: none in this build"), 1) << "one line however many requests";
}

TEST(DesktopRun, AVideoDriverWithoutGlFailsWithAMessage) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // Copied before setenv replaces the value, because the pointer from getenv may then no longer be
  // valid.
  const std::string restore = previous ? previous : "";
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::render::testing::TempAssets assets;
  Seen seen;
  ScriptedApp app(seen);
  DesktopOptions options;
  options.settingsPath = assets.path("settings");
  ::testing::internal::CaptureStderr();
  // The failure must come before the app is launched, so the script is never queued and no events
  // are left for a later test.
  const int code = run(app, options);
  const std::string message = ::testing::internal::GetCapturedStderr();
  ::setenv("SDL_VIDEODRIVER", restore.c_str(), 1);
  EXPECT_NE(code, 0);
  EXPECT_FALSE(seen.launched);
  EXPECT_NE(message.find("OpenGL ES 2"), std::string::npos) << message;
}

// A mono 8-bit WAV of `seconds` of a square wave.
void writeWav(const std::string& path, float seconds) {
  // At one byte a sample, this is both the sample count and the byte count of the data: 2 seconds
  // make 16000.
  const uint32_t rate = 8000, samples = uint32_t(seconds * float(rate));
  std::ofstream out(path, std::ios::binary);
  // Writes the value's bytes in the machine's own order, which is the order WAV needs on a
  // little-endian machine.
  const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size counts what comes after it: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data header, then the samples. Two seconds give 16036.
  u32(36 + samples);
  out << "WAVEfmt ";
  // In order: chunk length 16, PCM, one channel, sample rate, bytes per second, bytes per sample
  // frame, bits per sample. The rate appears twice because a mono 8-bit sample is one byte.
  u32(16), u16(1), u16(1), u32(rate), u32(rate), u16(1), u16(8);
  out << "data";
  u32(samples);
  // Twenty samples at 56, then twenty at 200, equally far from the 8-bit midpoint of 128. A period
  // of 40 samples at 8000 a second is a 200 Hz tone.
  for (uint32_t i = 0; i < samples; ++i) out.put(char((i / 20) % 2 ? 200 : 56));
}

// Ending the watch wakes its thread at once (the program's end does not
// wait out the thread's poll), and that wake-up is not a quit request.
TEST(QuitSignals, EndingTheWatchIsNoQuitRequest) {
  int requests = 0;
  // Repeated because the end may catch the watching thread at a different point each time.
  for (int i = 0; i < 20; ++i) {
    signals::QuitSignals watch([&requests](int) { ++requests; });
    EXPECT_FALSE(watch.requested());
  }
  // Checked after every watch is destroyed, so that a callback made by the ending itself would be
  // counted too.
  EXPECT_EQ(requests, 0);
}

// The desktop run blocks the signals first and starts the watch later: a
// signal sent in between waits, blocked, and is the watch's first request.
// In a process of its own, where no other thread could take the signal.
void signalBeforeTheWatchStarts() {
  signals::QuitSignals::block();
  if (::kill(::getpid(), SIGHUP) != 0) std::_Exit(2);
  std::atomic<int> received{0};
  signals::QuitSignals watch([&received](int signal) { received = signal; });
  for (int i = 0; i < 200 && received.load() == 0; ++i) SDL_Delay(5);
  std::_Exit(watch.signal() == SIGHUP && received.load() == SIGHUP ? 0 : 1);
}

TEST(QuitSignals, ASignalBeforeTheWatchStartsIsRequestedOnceItDoes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(signalBeforeTheWatchStarts(), ::testing::ExitedWithCode(0), "");
}

class SdlAudioTest : public engine::render::testing::RenderTest {};

TEST_F(SdlAudioTest, EffectsGetFreshIdsAndBadFilesPlayNothing) {
  // Two seconds long, so that the sounds are still playing when the channels are counted.
  writeWav(assets.path("beep.wav"), 2);
  assets.writeText("broken.mp3", "not a sound");
  SdlAudioDevice device;
  device.open();
  // Declared after the device it uses, so it is destroyed first. The other audio tests keep the
  // same order.
  engine::audio::AudioEngine audio(device, engine::Director::instance().assets());
  ASSERT_TRUE(device.isOpen()) << "the dummy audio driver did not open";
  std::vector<engine::audio::EffectId> ids;
  for (const char* file : {"beep.wav", "beep.wav", "absent.wav", "broken.mp3", "absent.wav"}) {
    ids.push_back(audio.playEffect(file, false, 1, 0, 1));
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_NE(ids[i], 0u);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
  }
  // absent.wav was asked for twice but is reported once; the file that exists but cannot be
  // decoded counts as missing too.
  EXPECT_EQ(missing, (std::vector<std::string>{"absent.wav", "broken.mp3"}));
  // With -1, Mix_Playing counts the busy channels: the two beeps, and nothing for the three failed
  // requests.
  EXPECT_EQ(Mix_Playing(-1), 2);
  audio.stopEffect(ids[0]);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // An effect already stopped, one that never played, zero, and an id never handed out: none may
  // touch the beep still playing.
  for (engine::audio::EffectId harmless : {ids[0], ids[2], engine::audio::EffectId(0), 9999u}) {
    audio.stopEffect(harmless);
  }
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio.stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// A child who hears every word and letter does not make the program grow:
// the decoded effects kept stay within the budget, least recently played
// first to go, and an effect still playing is never freed under the mixer.
TEST_F(SdlAudioTest, DecodedEffectsStayWithinTheirBudget) {
  writeWav(assets.path("long.wav"), 5);
  constexpr int kWords = 40;  // 1 s each: about 7 MB decoded in all
  for (int i = 0; i < kWords; ++i) writeWav(assets.path("word" + std::to_string(i) + ".wav"), 1);
  SdlAudioDevice device;
  device.open();
  engine::audio::AudioEngine audio(device, engine::Director::instance().assets());
  ASSERT_TRUE(device.isOpen()) << "the dummy audio driver did not open";
  const engine::audio::EffectId longOne = audio.playEffect("long.wav", false, 1, 0, 1);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kWords; ++i) {
      audio.playEffect("word" + std::to_string(i) + ".wav", false, 1, 0, 1);
      // Those still playing may hold it over the budget until they end.
      for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_GetChunk(channel) != nullptr && channel != 0 && Mix_Playing(channel)) {
          Mix_HaltChannel(channel);
        }
      }
      EXPECT_LE(device.decodedBytes(), SdlAudioDevice::kDecodedBudgetBytes);
    }
  }
  EXPECT_LT(device.decodedEffects(), size_t(kWords));
  EXPECT_GT(device.decodedEffects(), 2u);
  EXPECT_TRUE(missing.empty());
  // The long one plays on from its first channel, its sound kept.
  EXPECT_EQ(Mix_Playing(0), 1);
  audio.stopEffect(longOne);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// The device opens after the first frame: what the game asks before then
// is not lost for music, and costs nothing for effects.
TEST_F(SdlAudioTest, MusicAskedBeforeTheDeviceOpensStartsWhenItOpens) {
  writeWav(assets.path("music.wav"), 3);
  writeWav(assets.path("beep.wav"), 2);
  SdlAudioDevice device;
  engine::audio::AudioEngine audio(device, engine::Director::instance().assets());
  EXPECT_FALSE(device.isOpen());
  audio.setBackgroundMusicVolume(0.2f);
  audio.playBackgroundMusic("music.wav", true);
  // The engine answers for what was asked of it, though nothing can sound yet.
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_NE(audio.playEffect("beep.wav", false, 1, 0, 1), 0u);
  device.open();
  ASSERT_TRUE(device.isOpen());
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  // The volume set before the opening must reach the mixer: 0.2 * 128 = 25.6, rounded to 26.
  // Passing -1 reads the volume without changing it.
  EXPECT_EQ(Mix_VolumeMusic(-1), int(std::lround(0.2 * MIX_MAX_VOLUME)));
  EXPECT_EQ(Mix_Playing(-1), 0) << "an effect from before the device opened plays late";
  EXPECT_NE(audio.playEffect("beep.wav", false, 1, 0, 1), 0u);
  EXPECT_EQ(Mix_Playing(-1), 1) << "asked for before the device opened, the effect never plays";
  device.open();  // a second call changes nothing
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());

  SdlAudioDevice unopened;
  // Used directly, without an engine: calls on a device that was never opened must simply do
  // nothing.
  unopened.playMusic("music.wav", true);
  unopened.stopMusic();
  EXPECT_FALSE(unopened.isMusicPlaying());
}

// As the window opens it: on a thread of its own, taken over by the frames
// once it has opened; what was asked meanwhile is not lost.
TEST_F(SdlAudioTest, OpensOnItsOwnThreadAndStartsWhatWasAskedMeanwhile) {
  writeWav(assets.path("music.wav"), 3);
  writeWav(assets.path("beep.wav"), 2);
  SdlAudioDevice device;
  engine::audio::AudioEngine audio(device, engine::Director::instance().assets());
  audio.preloadEffect("beep.wav");
  audio.setBackgroundMusicVolume(0.3f);
  audio.playBackgroundMusic("music.wav", true);
  device.startOpening();
  device.startOpening();  // once
  // Plays the part of the frame loop: finishOpening is called each frame until the device is taken
  // over. The bound of 1000 turns of 2 ms makes a device that never opens fail the test after
  // about two seconds.
  for (int frame = 0; frame < 1000 && !device.isOpen(); ++frame) {
    device.finishOpening();
    SDL_Delay(2);
  }
  ASSERT_TRUE(device.isOpen());
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(Mix_VolumeMusic(-1), int(std::lround(0.3 * MIX_MAX_VOLUME)));
  EXPECT_NE(audio.playEffect("beep.wav", false, 1, 0, 1), 0u);
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_TRUE(missing.empty());
}

// At the end of the program everything stops and is freed, and the device
// is left for the process's exit to close (closing waits for SDL's threads).
TEST_F(SdlAudioTest, ReleasedForExitItIsSilentAndLeftOpen) {
  writeWav(assets.path("music.wav"), 3);
  writeWav(assets.path("beep.wav"), 2);
  {
    SdlAudioDevice device;
    device.open();
    engine::audio::AudioEngine audio(device, engine::Director::instance().assets());
    audio.playBackgroundMusic("music.wav", true);
    // Looped, so that the silence checked below can come only from the release and not from the
    // sound running out.
    audio.playEffect("beep.wav", true, 1, 0, 1);
    ASSERT_EQ(Mix_Playing(-1), 1);
    device.releaseForExit();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(Mix_PlayingMusic());
    // Requests after the release must be ignored, although the mixer itself is still open.
    audio.playEffect("beep.wav", false, 1, 0, 1);
    audio.playBackgroundMusic("music.wav", true);
    EXPECT_EQ(Mix_Playing(-1), 0) << "a sound after the release";
    EXPECT_FALSE(Mix_PlayingMusic());
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // Mix_QuerySpec returns how often the device is open, and 0 when it is closed. The device object
  // was destroyed at the end of the block above, so this shows that its destructor left the mixer
  // open.
  EXPECT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0) << "closed at the end after all";
  // What the process's exit would have closed.
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(SdlAudioTest, VolumesApplyToWhatIsPlayingAndMusicKeepsGoing) {
  writeWav(assets.path("music.wav"), 3);
  writeWav(assets.path("beep.wav"), 2);
  SdlAudioDevice device;
  device.open();
  engine::audio::AudioEngine audio(device, engine::Director::instance().assets());
  ASSERT_TRUE(device.isOpen());
  audio.setEffectsVolume(0.4f);
  // The effect's own gain multiplies the overall volume: 0.4 * 0.5 * 128 = 25.6, so the mixer must
  // show 26.
  audio.playEffect("beep.wav", true, 1, 0, 0.5f);
  int channel = -1;
  // An effect id is not a mixer channel, so the busy channel is looked up.
  // Mix_AllocateChannels(-1) returns the number of channels without changing it.
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c) {
    if (Mix_Playing(c)) channel = c;
  }
  ASSERT_GE(channel, 0);
  EXPECT_EQ(Mix_Volume(channel, -1), int(std::lround(0.4 * 0.5 * MIX_MAX_VOLUME)));
  audio.setEffectsVolume(0);
  EXPECT_EQ(Mix_Volume(channel, -1), 0);
  audio.setEffectsVolume(7);  // clamped
  EXPECT_EQ(audio.getEffectsVolume(), 1.0f);

  audio.playBackgroundMusic("music.wav", true);
  ASSERT_TRUE(audio.isBackgroundMusicPlaying());
  audio.setBackgroundMusicVolume(0.2f);
  EXPECT_EQ(Mix_VolumeMusic(-1), int(std::lround(0.2 * MIX_MAX_VOLUME)));
  // Real time has to pass for the position to move; asking for only 0.2 of the 0.4 seconds leaves
  // room for a slow start.
  SDL_Delay(400);
  const double before = device.musicPosition();
  EXPECT_GT(before, 0.2);
  audio.playBackgroundMusic("music.wav", true);  // the same music: no restart
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  // A restart would put the position back near zero, below the one noted before.
  EXPECT_GE(device.musicPosition(), before);
  // A file that cannot be found still ends the music that was playing, rather than leaving the old
  // piece on.
  audio.playBackgroundMusic("absent.mp3", true);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(missing, std::vector<std::string>{"absent.mp3"});
}

}  // namespace
}  // namespace platform::desktop
