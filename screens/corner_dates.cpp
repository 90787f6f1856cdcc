#include "screens/corner_dates.h"

#include <array>
#include <cstdio>

namespace screens {
namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// The proleptic Gregorian calendar in 400-year eras of 146097 days, counted
// from 1 March so that the leap day ends a year.
CivilDate civilDate(int dayNumber) {
  const long long z = dayNumber + 719468LL;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long dayOfEra = z - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

std::string dayText(int dayNumber, engine::DateOrder order) {
  const CivilDate date = civilDate(dayNumber);
  const char* month = kMonths[static_cast<std::size_t>(date.month - 1)];
  char text[32];
  switch (order) {
    case engine::DateOrder::kMonthDayYear:
      std::snprintf(text, sizeof text, "%s %d, %d", month, date.day, date.year);
      break;
    case engine::DateOrder::kYearMonthDay:
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
      break;
    case engine::DateOrder::kDayMonthYear:
      std::snprintf(text, sizeof text, "%d %s %d", date.day, month, date.year);
      break;
  }
  return text;
}

std::string weekLine(const history::Week& week) {
  return "This week: " + counted(week.minutes, "minute", "minutes") + ", " +
         counted(week.lettersPractised, "letter", "letters") + " practised";
}

}  // namespace screens
