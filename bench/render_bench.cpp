// Frame cost: a frame of 2,000 atlas sprites, 5 labels and 2 particle
// systems (update, draw submission, with the draw calls it takes), and a
// 1,000-dot brush stroke into a canvas. The counting device measures the
// engine's own CPU work; the GLES2 variants (off screen, Mesa) wait for GL
// to finish every frame and are timed on the wall clock with the whole
// process's CPU, driver threads included. They redraw only what changed,
// as the desktop and web backends do (the particles; "WholeFrames": every
// frame drawn whole, as the headless runner does); "Turning" turns every
// sprite every frame, so that nothing can be saved. The same layout drawn
// by SDL_Renderer (batching on), still or turning, is one peer; drawn by
// SFML (sfml_render_peer, a program of its own, built where SFML is
// installed; it needs an X display), the other. The program ends by
// printing the ratios to each peer.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#ifdef BRIGHTPATH_SFML_PEER
#include <SFML/Config.hpp>
#endif

#include "bench/ratio_report.h"
#include "bench/sdl_renderer_layout.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/canvas.h"
#include "engine/render/frame_drawing.h"
#include "engine/render/label.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "platform/desktop/offscreen_surface.h"
#include "platform/desktop/png_writer.h"

namespace {
using namespace engine;
using namespace engine::render;

constexpr int kSprites = 2000;
constexpr int kImages = 16;  // 32 x 32 cells of one 128 x 128 page

// Scratch assets: one atlas page with its index, a font and a particle
// definition whose texture is in the atlas too.
class BenchAssets {
 public:
  BenchAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "render-bench-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so root_ is set afterwards.
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/atlas");
    std::vector<uint8_t> page(128 * 128 * 4);
    // One RGBA pixel per step. Red wraps round at 256 and green rises by 2 a row, to 254 in row
    // 127, so the cells differ from one another.
    for (size_t i = 0; i < page.size(); i += 4) {
      const size_t pixel = i / 4;
      page[i] = uint8_t(pixel * 7), page[i + 1] = uint8_t(pixel / 128 * 2), page[i + 2] = 200;
      page[i + 3] = 255;
    }
    platform::desktop::writePng(root_ + "/atlas/page0.png", 128, 128, page);
    std::ofstream index(root_ + "/atlas/index.tsv");
    index << "name\tpage\tx\ty\tw\th\n";
    // Four cells to a row: img5 lies at x 32, y 32 (5 % 4 = 1, 5 / 4 = 1).
    for (int i = 0; i < kImages; ++i) {
      index << "img" << i << ".png\tatlas/page0.png\t" << (i % 4) * 32 << "\t" << (i / 4) * 32
            << "\t32\t32\n";
    }
    // The error code keeps a missing font from throwing, so the constructor goes on without it.
    std::filesystem::copy_file("/usr/share/fonts/truetype/andika/Andika-Bold.ttf",
                               root_ + "/font.ttf", ec_);
    std::string plist = "<plist><dict>";
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"maxParticles", "200"},
             {"duration", "-1"},
             {"emitterType", "0"},
             {"particleLifespan", "1"},
             {"particleLifespanVariance", "0.2"},
             {"angle", "90"},
             {"angleVariance", "180"},
             {"speed", "80"},
             {"speedVariance", "20"},
             {"gravityx", "0"},
             {"gravityy", "-50"},
             {"startParticleSize", "20"},
             {"startParticleSizeVariance", "4"},
             {"finishParticleSize", "4"},
             {"finishParticleSizeVariance", "0"},
             {"startColorRed", "1"},
             {"startColorGreen", "0.8"},
             {"startColorBlue", "0.2"},
             {"startColorAlpha", "1"},
             {"finishColorRed", "1"},
             {"finishColorGreen", "0.4"},
             {"finishColorBlue", "0.4"},
             {"finishColorAlpha", "0"},
             {"blendFuncSource", "770"},
             {"blendFuncDestination", "1"}}) {
      plist += std::string("<key>") + key + "</key><real>" + value + "</real>";
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // scene reads it. The texture's name is a string, not a number, and so is added outside the
    // loop.
    std::ofstream(root_ + "/sparkle.plist")
        << plist << "<key>textureFileName</key><string>img0.png</string></dict></plist>";
  }
  ~BenchAssets() { std::filesystem::remove_all(root_, ec_); }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
  std::error_code ec_;
};

// Created at first use, shared by the benchmarks and removed at program exit. The callers reach it
// before their timed loops, so writing the files is not measured.
BenchAssets& assets() {
  static BenchAssets a;
  return a;
}

std::unique_ptr<Scene> benchScene(std::vector<Sprite*>* sprites = nullptr, bool particles = true) {
  auto scene = Scene::create();
  for (int i = 0; i < kSprites; ++i) {
    Sprite* s = scene->addChild(Sprite::create("img" + std::to_string(i % kImages) + ".png"));
    s->setPosition(float(i % 50) * 20, float(i / 50) * 19);
    s->setRotation(float(i % 360));
    s->setScale(0.5f + float(i % 3) * 0.25f);
    if (sprites) sprites->push_back(s);
  }
  for (int i = 0; i < 5; ++i) {
    scene->addChild(Label::createWithTTF("Label number " + std::to_string(i), "font.ttf", 32), 1)
        ->setPosition(512, 100 + float(i) * 120);
  }
  for (int i = 0; particles && i < 2; ++i) {
    scene->addChild(ParticleSystem::create("sparkle.plist"), 2)
        ->setPosition(300 + float(i) * 400, 400);
  }
  return scene;
}

// Waits until GL has drawn everything asked of it (null when no GL).
using FinishGl = void (*)();

struct FrameOptions {
  FinishGl finish = nullptr;
  bool onlyDamage = false;  // redraw only what changed
  bool turning = false;     // every sprite turns every frame
  bool particles = true;    // false: nothing changes from frame to frame
};

void runFrames(benchmark::State& state, Renderer& renderer, FrameOptions options = {}) {
  Director::reset();
  Director& director = Director::instance();
  director.assets().setRoot(assets().root());
  engine::render::Renderer::setCurrent(&renderer);
  renderer.setRedrawsOnlyDamage(options.onlyDamage);
  engine::render::FrameDrawer drawer(renderer);
  director.setSceneDrawer(&drawer);
  std::vector<Sprite*> sprites;
  director.runWithScene(benchScene(&sprites, options.particles));
  int frame = 0;
  const auto step = [&] {
    ++frame;
    if (options.turning) {
      for (int i = 0; i < kSprites; ++i) {
        sprites[size_t(i)]->setRotation(float(i % 360 + bench::kTurnPerFrame * frame));
      }
    }
    director.mainLoop(1.0f / 60);
  };
  for (int i = 0; i < 120; ++i) step();  // particles at their steady state
  for (auto _ : state) {
    step();
    if (options.finish) options.finish();
  }
  state.counters["draw_calls"] = double(renderer.lastFrameDrawCalls());
  state.counters["sprites"] = kSprites;
  renderer.setRedrawsOnlyDamage(false);
  Director::destroy();
}

void strokeCanvas(benchmark::State& state, Renderer& renderer, FinishGl finish = nullptr) {
  Director::reset();
  Director& director = Director::instance();
  director.assets().setRoot(assets().root());
  engine::render::Renderer::setCurrent(&renderer);
  auto canvas = Canvas::create(1024, 768);
  auto dot = Sprite::create("img0.png");
  dot->setColor({255, 210, 3});
  dot->setScale(1.5f);
  for (auto _ : state) {
    canvas->begin();
    for (int i = 0; i < 1000; ++i) {
      // Dot centres run from x 12 to 1011 along a sine wave reaching 100 either side of y 384, so
      // they stay inside the canvas.
      dot->setPosition(12 + float(i), 384 + 100 * std::sin(float(i) / 50));
      canvas->drawNode(*dot);
    }
    canvas->end();
    if (finish) finish();
  }
  state.counters["draw_calls"] = canvas->lastPassDrawCalls();
  state.counters["dots"] = canvas->lastPassNodeCount();
  // No scene owns these two, so they are let go here, while the director they were created under
  // still exists.
  canvas.reset();
  dot.reset();
  Director::destroy();
}

// Made on the first call and never freed: release gives up ownership, so the one surface serves
// the later benchmarks too. If creation fails, s stays null and error keeps its text, so later
// calls skip with the same message; callers must test for null.
platform::desktop::OffscreenSurface* surface(benchmark::State& state) {
  static std::string error;
  static auto* s = platform::desktop::OffscreenSurface::create(1024, 768, &error).release();
  if (!s) state.SkipWithError(("no GL ES 2 context: " + error).c_str());
  return s;
}

// SDL looks GL functions up for an existing context, so this is called after surface has
// succeeded. A null result makes the loops skip the wait.
FinishGl glFinishOf() { return reinterpret_cast<FinishGl>(SDL_GL_GetProcAddress("glFinish")); }

void BM_SceneFrame_CountingDevice(benchmark::State& state) {
  Renderer renderer;
  runFrames(state, renderer);
}
BENCHMARK(BM_SceneFrame_CountingDevice)->Unit(benchmark::kMicrosecond);

// The engine's own share of a turning frame, without GL: transforms and
// batching, then the same with the window's recording and damage diff,
// which finds everything changed.
void BM_TurningSceneFrame_CountingDevice(benchmark::State& state) {
  Renderer renderer;
  runFrames(state, renderer, {nullptr, false, true});
}
BENCHMARK(BM_TurningSceneFrame_CountingDevice)->Unit(benchmark::kMicrosecond);

void BM_TurningSceneFrame_CountingDevice_Damage(benchmark::State& state) {
  Renderer renderer;
  runFrames(state, renderer, {nullptr, true, true});
}
BENCHMARK(BM_TurningSceneFrame_CountingDevice_Damage)->Unit(benchmark::kMicrosecond);

void BM_SceneFrame_Gles2(benchmark::State& state) {
  if (auto* s = surface(state)) runFrames(state, s->renderer(), {glFinishOf(), true, false});
}
BENCHMARK(BM_SceneFrame_Gles2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same without the particles: nothing changes, so each frame is the
// floor of a frame redrawn through the kept frame, its copy to the window
// (a window whose swap keeps nothing needs it every frame).
void BM_UnchangedSceneFrame_Gles2(benchmark::State& state) {
  if (auto* s = surface(state)) {
    runFrames(state, s->renderer(), {glFinishOf(), true, false, false});
  }
}
BENCHMARK(BM_UnchangedSceneFrame_Gles2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_SceneFrame_Gles2_WholeFrames(benchmark::State& state) {
  if (auto* s = surface(state)) runFrames(state, s->renderer(), {glFinishOf(), false, false});
}
BENCHMARK(BM_SceneFrame_Gles2_WholeFrames)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_TurningSceneFrame_Gles2(benchmark::State& state) {
  if (auto* s = surface(state)) runFrames(state, s->renderer(), {glFinishOf(), true, true});
}
BENCHMARK(BM_TurningSceneFrame_Gles2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_BrushStroke1000_CountingDevice(benchmark::State& state) {
  Renderer renderer;
  strokeCanvas(state, renderer);
}
BENCHMARK(BM_BrushStroke1000_CountingDevice)->Unit(benchmark::kMicrosecond);

void BM_BrushStroke1000_Gles2(benchmark::State& state) {
  if (auto* s = surface(state)) strokeCanvas(state, s->renderer(), glFinishOf());
}
BENCHMARK(BM_BrushStroke1000_Gles2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Warms up for the same 120 frames as runFrames. When no renderer can be made, it must return
// before the timed loop once the error is set.
void runPeer(benchmark::State& state, bool turning) {
  std::string error;
  auto peer = bench::SdlRendererLayout::create(assets().root() + "/font.ttf", &error);
  if (!peer) {
    state.SkipWithError(("no SDL_Renderer: " + error).c_str());
    return;
  }
  peer->setTurning(turning);
  for (int i = 0; i < 120; ++i) peer->frame(1.0f / 60);
  for (auto _ : state) peer->frame(1.0f / 60);
  state.SetLabel(peer->driverName());
}

// Last: they make their own GL context current.
void BM_SceneFrame_SdlRendererPeer(benchmark::State& state) { runPeer(state, false); }
BENCHMARK(BM_SceneFrame_SdlRendererPeer)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_TurningSceneFrame_SdlRendererPeer(benchmark::State& state) { runPeer(state, true); }
BENCHMARK(BM_TurningSceneFrame_SdlRendererPeer)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

#ifdef BRIGHTPATH_SFML_PEER
// The SFML peer in a process of its own, asked for one frame per iteration
// through a pipe; each frame's own wall time is the iteration's.
void runSfmlPeer(benchmark::State& state, bool turning) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: SFML makes its GL context through X (run under xvfb-run)");
    return;
  }
  int toPeer[2], fromPeer[2];
  if (::pipe(toPeer) != 0) return state.SkipWithError("no pipe");
  if (::pipe(fromPeer) != 0) return state.SkipWithError("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toPeer[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromPeer[1], 1);
  for (int end : {toPeer[0], toPeer[1], fromPeer[0], fromPeer[1]}) {
    posix_spawn_file_actions_addclose(&actions, end);
  }
  const std::string font = assets().root() + "/font.ttf";
  char* argv[] = {const_cast<char*>(BRIGHTPATH_SFML_PEER), const_cast<char*>(font.c_str()),
                  const_cast<char*>(turning ? "turning" : "still"), nullptr};
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(toPeer[0]);
  ::close(fromPeer[1]);
  double cpu = 0;
  const auto frame = [&](double* wall) {
    const char ask = 'f';
    double times[2];
    if (::write(toPeer[1], &ask, 1) != 1 ||
        ::read(fromPeer[0], times, sizeof times) != sizeof times)
      return false;
    *wall = times[0];
    cpu += times[1];
    return true;
  };
  bool ok = spawned;
  double wall = 0;
  for (int i = 0; ok && i < 120; ++i) ok = frame(&wall);
  cpu = 0;
  for (auto _ : state) {
    if (!ok || !(ok = frame(&wall))) break;
    state.SetIterationTime(wall);
  }
  ::close(toPeer[1]);
  ::close(fromPeer[0]);
  int status = 0;
  if (spawned) waitpid(pid, &status, 0);
  if (!ok) return state.SkipWithError("the SFML peer did not draw (see its error above)");
  state.counters["cpu_us"] = benchmark::Counter(cpu * 1e6 / double(state.iterations()));
  state.SetLabel("SFML " + std::to_string(SFML_VERSION_MAJOR) + "." +
                 std::to_string(SFML_VERSION_MINOR) + ", one vertex array");
}

void BM_SceneFrame_SfmlPeer(benchmark::State& state) { runSfmlPeer(state, false); }
BENCHMARK(BM_SceneFrame_SfmlPeer)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_TurningSceneFrame_SfmlPeer(benchmark::State& state) { runSfmlPeer(state, true); }
BENCHMARK(BM_TurningSceneFrame_SfmlPeer)->Unit(benchmark::kMicrosecond)->UseManualTime();
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const struct {
    const char *what, *ours, *peer;
  } ratios[] = {
      {"2,000 sprites + labels + particles, GLES2, waiting for GL, against SDL_Renderer "
       "(batching on)",
       "BM_SceneFrame_Gles2/", "BM_SceneFrame_SdlRendererPeer"},
      {"the same with every sprite turning every frame, against SDL_Renderer (batching on)",
       "BM_TurningSceneFrame_Gles2/", "BM_TurningSceneFrame_SdlRendererPeer"},
      {"a frame in which nothing changed (the kept frame's copy alone), against SDL_Renderer's "
       "still scene",
       "BM_UnchangedSceneFrame_Gles2/", "BM_SceneFrame_SdlRendererPeer"},
      {"2,000 sprites + labels + particles, GLES2, waiting for GL, against SFML",
       "BM_SceneFrame_Gles2/", "BM_SceneFrame_SfmlPeer"},
      {"the same with every sprite turning every frame, against SFML",
       "BM_TurningSceneFrame_Gles2/", "BM_TurningSceneFrame_SfmlPeer"},
      {"a frame in which nothing changed (the kept frame's copy alone), against SFML's still "
       "scene",
       "BM_UnchangedSceneFrame_Gles2/", "BM_SceneFrame_SfmlPeer"},
  };
  for (const auto& r : ratios) {
    const double a = reporter.time(r.ours), b = reporter.time(r.peer);
    if (a > 0 && b > 0) {
      std::printf("%s: Brightpath %.2f, peer %.2f (us per frame), ratio %.2f\n", r.what, a, b,
                  a / b);
    }
  }
  benchmark::Shutdown();
  return 0;
}
