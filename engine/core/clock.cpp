/*
 * Implements the clock on system time with two separate generator objects; seedRandom() reseeds
 * just the one behind random().
 */
#include "engine/core/clock.h"

#include <random>

#include "engine/core/random_sources.h"

namespace engine {
namespace {

class SystemClock final : public Clock {
 public:
  // Two 32-bit draws fill the upper and lower halves of one 64-bit seed.
  SystemClock() : random32_((uint64_t(std::random_device{}()) << 32) | std::random_device{}()) {}
  std::time_t now() override { return std::time(nullptr); }
  void seedRandom(unsigned seed) override { seedable_.seed(seed); }
  int random() override { return seedable_.next(); }
  uint32_t random32() override { return random32_.next(); }

 private:
  SeedableRandom seedable_;
  Random32 random32_;
};

}  // namespace

std::unique_ptr<Clock> makeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace engine
