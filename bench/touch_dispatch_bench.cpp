// Cost of delivering one touch (began, moved, ended) through the input
// dispatcher to screens of different sizes: many nodes, a few listeners,
// as a game screen has.
#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"

namespace {

void BM_TouchDispatch(benchmark::State& state) {
  const int nodes = int(state.range(0));
  const int listeners = int(state.range(1));
  engine::Director::reset();
  auto scene = engine::Scene::create();
  std::vector<engine::Node*> all;
  for (int i = 0; i < nodes; ++i) {
    // Every tenth node hangs from the scene and the nine after it hang from that node: node 23 is
    // a child of node 20.
    engine::Node* parent = all.empty() || i % 10 == 0 ? scene.get() : all[size_t(i / 10) * 10];
    all.push_back(parent->addChild(engine::Node::create(), i % 7));
  }
  auto& dispatcher = engine::input::dispatcher();
  int handled = 0;
  for (int i = 0; i < listeners; ++i) {
    auto l = std::make_unique<engine::input::EventListenerTouchOneByOne>();
    // The lambdas hold handled by reference, so it must outlive the listeners' last call. The
    // counter is raised before the comparison, so the first call already returns true.
    l->onTouchBegan = [&](engine::input::Touch*, engine::input::Event*) { return ++handled > 0; };
    l->onTouchMoved = [&](engine::input::Touch*, engine::input::Event*) { ++handled; };
    l->onTouchEnded = [&](engine::input::Touch*, engine::input::Event*) { ++handled; };
    // The stride of 37 spreads the listeners over the tree: with 50 nodes and 2 listeners they sit
    // on nodes 0 and 37.
    dispatcher.addEventListenerWithSceneGraphPriority(std::move(l),
                                                      all[size_t(i * 37) % all.size()]);
  }
  engine::Director::instance().runWithScene(std::move(scene));

  for (auto _ : state) {
    dispatcher.touchBegan(0, {100, 100});
    dispatcher.touchMoved(0, {110, 110});
    dispatcher.touchEnded(0, {110, 110});
  }
  benchmark::DoNotOptimize(handled);
  // One item is a whole touch, that is, all three dispatcher calls.
  state.SetItemsProcessed(state.iterations());
  engine::Director::destroy();
}

// Each pair is the node count, then the listener count.
BENCHMARK(BM_TouchDispatch)->Args({50, 2})->Args({500, 2})->Args({2000, 8});

}  // namespace
