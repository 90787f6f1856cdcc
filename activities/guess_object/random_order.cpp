/*
 * Writes integer orders into the caller's array; both order makers reseed the shared engine clock
 * through one helper before they draw from it.
 */
#include "activities/guess_object/random_order.h"

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/log.h"

namespace guess_object {
namespace {

engine::Clock& reseededClock() {
  engine::Clock& clock = engine::Director::instance().clock();
  clock.seedRandom(static_cast<unsigned>(clock.now()));
  return clock;
}

}  // namespace

void fillRandomPermutation(int* values, int count) {
  if (count <= 0) return;
  engine::Clock& clock = reseededClock();
  for (int index = 0; index < count; ++index) {
    int drawn = 0;
    bool repeated = true;
    while (repeated) {
      drawn = clock.random() % count;
      repeated = false;
      // Only the filled part is compared, so old contents of the array have no effect: with count
      // 3 and 2, 0 placed, drawing goes on until 1 comes.
      for (int earlier = 0; earlier < index; ++earlier) {
        if (values[earlier] == drawn) repeated = true;
      }
    }
    values[index] = drawn;
    engine::log("value[%d]=%d", index, drawn);
  }
}

void shuffleValues(int* values, int count) {
  engine::Clock& clock = reseededClock();
  // A count of 0 or 1 skips the loop and leaves the array as it was.
  for (int i = count - 1; i >= 1; --i) {
    swapValues(&values[i], &values[clock.random() % (i + 1)]);
  }
}

void swapValues(int* a, int* b) {
  const int kept = *a;
  *a = *b;
  *b = kept;
}

}  // namespace guess_object
