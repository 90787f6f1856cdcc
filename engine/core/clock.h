// The wall clock and the two random sources the game uses, behind one
// interface so that a headless run can fix them: a C-library style
// generator seeded explicitly, and a self-seeding 32-bit source.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

namespace engine {

class Clock {
 public:
  static constexpr int kRandomMax = 2147483647;

  virtual ~Clock() = default;
  // Seconds since the epoch, as time(nullptr) gives.
  virtual std::time_t now() = 0;
  // The seedable generator: same seed, same sequence. random() is 0..kRandomMax.
  virtual void seedRandom(unsigned seed) = 0;
  virtual int random() = 0;
  // The self-seeding source, seeded once at start.
  virtual uint32_t random32() = 0;
};

// Real time; the self-seeding source seeded from the system's entropy.
std::unique_ptr<Clock> makeSystemClock();

}  // namespace engine
