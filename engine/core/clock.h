// The wall clock and the two random sources the game uses, behind one
// interface so that a headless run can fix them: a C-library style
// generator seeded explicitly, and a self-seeding 32-bit source.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string_view>

namespace engine {

// How the device writes a date: 4/1/2027 is the 4th of January in most of
// the world, April 1st in the United States.
enum class DateOrder { kDayMonthYear, kMonthDayYear, kYearMonthDay };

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
  // Seconds the device's local time is ahead of UTC at `when` (the calendar
  // day a child played on is the local one).
  virtual long utcOffsetSeconds(std::time_t when) {
    (void)when;
    return 0;
  }
  virtual DateOrder dateOrder() { return DateOrder::kDayMonthYear; }
};

// The date order of a POSIX locale name such as "en_US.UTF-8" or a language
// tag such as "en-US"; day-month-year when the region is not one of the few
// that write dates otherwise.
DateOrder dateOrderOfLocale(std::string_view locale);

// Real time; the self-seeding source seeded from the system's entropy.
std::unique_ptr<Clock> makeSystemClock();

}  // namespace engine
