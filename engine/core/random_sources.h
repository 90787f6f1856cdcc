// Deterministic generators shared by the clocks.
#pragma once

#include <cstdint>

namespace engine {

// A 31-bit linear congruential generator with the C library's classic
// parameters; same seed, same sequence on every platform.
class SeedableRandom {
 public:
  void seed(unsigned seed) { state_ = seed; }
  int next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 1) & 0x7fffffffu);
  }

 private:
  uint32_t state_ = 1;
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
