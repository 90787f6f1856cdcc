/*
 * Reads time and locale from the C library, and keeps two separate generators so that reseeding
 * one leaves the other's sequence alone.
 */
#include "engine/core/clock.h"

#include <cstdlib>
#include <random>

#include "engine/core/random_sources.h"

namespace engine {
namespace {

class SystemClock final : public Clock {
 public:
  // Two 32-bit draws make one 64-bit seed; the cast comes first because a 32-bit value cannot be
  // shifted by 32.
  SystemClock() : random32_((uint64_t(std::random_device{}()) << 32) | std::random_device{}()) {}
  std::time_t now() override { return std::time(nullptr); }
  void seedRandom(unsigned seed) override { seedable_.seed(seed); }
  int random() override { return seedable_.next(); }
  uint32_t random32() override { return random32_.next(); }
  long utcOffsetSeconds(std::time_t when) override {
    std::tm local{};
    if (!localtime_r(&when, &local)) return 0;
    return local.tm_gmtoff;
  }
  DateOrder dateOrder() override {
    // POSIX precedence: LC_ALL overrides LC_TIME, which overrides LANG. A variable set to nothing
    // counts as unset.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
      const char* value = std::getenv(name);
      if (value && *value) return dateOrderOfLocale(value);
    }
    return DateOrder::kDayMonthYear;
  }

 private:
  SeedableRandom seedable_;
  Random32 random32_;
};

}  // namespace

DateOrder dateOrderOfLocale(std::string_view locale) {
  // The region follows the language: "en_US.UTF-8", "en-US", "zh_CN".
  const std::size_t mark = locale.find_first_of("_-");
  if (mark == std::string_view::npos) return DateOrder::kDayMonthYear;
  // For "en_US.UTF-8" the mark is at 2 and the region is "US". A name ending at the mark, "en_",
  // gives an empty region and the default order.
  const std::string_view region = locale.substr(mark + 1, 2);
  for (std::string_view monthFirst : {"US", "PH", "FM", "MH", "PW"}) {
    if (region == monthFirst) return DateOrder::kMonthDayYear;
  }
  for (std::string_view yearFirst : {"CN", "JP", "KR", "TW", "HU", "LT", "MN", "IR"}) {
    if (region == yearFirst) return DateOrder::kYearMonthDay;
  }
  return DateOrder::kDayMonthYear;
}

std::unique_ptr<Clock> makeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace engine
