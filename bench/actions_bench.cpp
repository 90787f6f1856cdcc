// Cost of one action-manager update per frame with many animated nodes, and
// the heap allocations it makes once running (expected: none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counting replacements of the global allocation functions. GCC cannot see
// that free() here pairs with the malloc() in operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine::actions;
using engine::Action;
using engine::actionAs;
using engine::ActionInstant;
using engine::ActionInterval;
using engine::FiniteTimeAction;

constexpr float kFrame = 1.0f / 60;

// A loop like the screens' idle animations: moves, hops and squashes in
// sequences side by side, with a call-back each round. Lengths vary per
// node so that rounds end on different frames.
std::unique_ptr<Action> idleLoop(int i, int* callbacks) {
  const float stretch = 1 + 0.01f * static_cast<float>(i % 17);
  return RepeatForever::create(
      Spawn::create(Sequence::create(MoveBy::create(0.5f * stretch, {10, 0}),
                                     EaseOut::create(MoveBy::create(0.5f * stretch, {-10, 0}), 2),
                                     CallFunc::create([callbacks] { ++*callbacks; })),
                    Sequence::create(EaseBackOut::create(ScaleTo::create(0.3f, 1.2f)),
                                     ScaleTo::create(0.3f, 1), DelayTime::create(0.4f * stretch)),
                    RotateBy::create(stretch, 360)));
}

// The nested form the home screen uses: a sequence in a spawn in a repeat.
std::unique_ptr<Action> nestedRepeat(int i, int* callbacks) {
  const float stretch = 1 + 0.01f * static_cast<float>(i % 13);
  return Repeat::create(
      Spawn::create(Sequence::create(JumpBy::create(0.6f * stretch, {0, 0}, 20, 1),
                                     RotateTo::create(0.3f, 720), DelayTime::create(0.5f),
                                     CallFunc::create([callbacks] { ++*callbacks; })),
                    EaseBackIn::create(ScaleTo::create(0.4f, 0.9f)), FadeTo::create(0.8f, 200)),
      UINT_MAX);
}

template <std::unique_ptr<Action> (*Make)(int, int*)>
void ActionManagerUpdate(benchmark::State& state) {
  engine::Director::reset();
  engine::Director& director = engine::Director::instance();
  auto scene = engine::Scene::create();
  const int nodes = static_cast<int>(state.range(0));
  int callbacks = 0;
  for (int i = 0; i < nodes; ++i)
    scene->addChild(engine::Node::create())->runAction(Make(i, &callbacks));
  director.runWithScene(std::move(scene));
  // Past the first rounds, so that every action has started at least once.
  for (int frame = 0; frame < 180; ++frame) director.mainLoop(kFrame);

  const long allocationsBefore = allocations.load();
  for (auto _ : state) {
    director.actionManager().update(kFrame);
    benchmark::DoNotOptimize(callbacks);
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations.load() - allocationsBefore) /
      static_cast<double>(state.iterations());
  state.counters["nodes"] = nodes;
  engine::Director::destroy();
}

BENCHMARK_TEMPLATE(ActionManagerUpdate, idleLoop)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(ActionManagerUpdate, nestedRepeat)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
