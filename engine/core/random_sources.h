// Deterministic generators shared by the clocks.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The C library's additive feedback generator (the 31-word table of BSD
// random(), which glibc's rand() uses): each draw adds the word 3 places
// back in the table to the word 31 back, modulo 2^32, and returns the top
// 31 bits, so every bit of a draw is as good as the others. Seeding fills
// the table from the seed with the Park-Miller sequence and discards 310
// draws, as that library does: a seed gives glibc's rand() sequence on every
// platform (1 gives 1804289383, 846930886, ...).
class SeedableRandom {
 public:
  SeedableRandom() { seed(1); }

  void seed(unsigned seed) {
    // The library keeps the seed as a signed 32-bit word; 0 counts as 1.
    int32_t word = static_cast<int32_t>(seed == 0 ? 1u : seed);
    table_[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kDegree; ++i) {
      // 16807 * word mod (2^31 - 1), without overflowing 31 bits.
      const int64_t hi = word / 127773, lo = word % 127773;
      int64_t next = 16807 * lo - 2836 * hi;
      if (next < 0) next += 2147483647;
      word = static_cast<int32_t>(next);
      table_[i] = static_cast<uint32_t>(word);
    }
    front_ = kSeparation;
    rear_ = 0;
    for (int i = 0; i < kDegree * 10; ++i) next();
  }

  // 0 .. 2^31 - 1.
  int next() {
    table_[front_] += table_[rear_];
    const uint32_t value = table_[front_];
    front_ = (front_ + 1) % kDegree;
    rear_ = (rear_ + 1) % kDegree;
    return static_cast<int>(value >> 1);
  }

 private:
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  std::array<uint32_t, kDegree> table_{};
  int front_ = kSeparation;
  int rear_ = 0;
};

// xorshift* 64-bit, returning 32 bits.
class Random32 {
 public:
  explicit Random32(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint32_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 2685821657736338717ull) >> 32);
  }

 private:
  uint64_t state_;
};

}  // namespace engine
