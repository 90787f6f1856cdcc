#include "shell/random_order.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace shell {
namespace {

engine::Clock& seededClock() {
  engine::Clock& clock = engine::runtime::clock();
  clock.seedRandom(static_cast<unsigned>(clock.now()));
  return clock;
}

}  // namespace

// Redrawing ends: the generator's draws spread evenly over the residues, so
// the last one missing turns up after about `count` draws on average.
void Generate_Random_Number(int* values, int count, PermutationLog log) {
  if (!values || count < 1) return;
  engine::Clock& clock = seededClock();
  for (int i = 0; i < count; ++i) {
    int r = clock.random() % count;
    while (std::find(values, values + i, r) != values + i) r = clock.random() % count;
    values[i] = r;
    if (log == PermutationLog::kEachEntry) engine::log("value[%d]=%d", i, r);
  }
}

void Shuffle(int* values, int count) {
  if (!values || count < 2) return;
  engine::Clock& clock = seededClock();
  for (int i = count - 1; i > 0; --i) {
    const int j = clock.random() % (i + 1);
    swap(&values[i], &values[j]);
  }
}

void swap(int* a, int* b) {
  const int held = *a;
  *a = *b;
  *b = held;
}

}  // namespace shell
