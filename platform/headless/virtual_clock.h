// The headless clock: wall time is the start time plus the virtual time
// run so far; the self-seeding source starts from a fixed seed.
#pragma once

#include "engine/core/clock.h"
#include "engine/core/random_sources.h"

namespace platform::headless {

class VirtualClock final : public engine::Clock {
 public:
  VirtualClock(std::time_t startTime, uint64_t seed) : start_(startTime), random32_(seed) {}

  void setElapsed(double seconds) { elapsed_ = seconds; }
  std::time_t now() override { return start_ + static_cast<std::time_t>(elapsed_); }
  void seedRandom(unsigned seed) override { seedable_.seed(seed); }
  int random() override { return seedable_.next(); }
  uint32_t random32() override { return random32_.next(); }

 private:
  std::time_t start_;
  double elapsed_ = 0;
  engine::SeedableRandom seedable_;
  engine::Random32 random32_;
};

}  // namespace platform::headless
