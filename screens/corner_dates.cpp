/*
 * Turns a day number into a calendar date with whole-number arithmetic, and the date and the
 * week's totals into text. Month names and phrases come from the content pack in use at the call;
 * the shorter dayText fetches the names and leaves the rest to the longer one.
 */
#include "screens/corner_dates.h"

#include <algorithm>
#include <cstdio>

#include "shell/content_pack.h"

namespace screens {
namespace {

// The `month`th (1..12) space-separated word of `months`, or its number.
std::string monthName(std::string_view months, int month) {
  std::size_t start = 0;
  for (int n = 1;; ++n) {
    while (start < months.size() && months[start] == ' ') ++start;
    const std::size_t end = std::min(months.find(' ', start), months.size());
    // The words have run out: "Jan Feb" asked for month 3 gives "3". An empty list gives the
    // number for each month.
    if (start >= end) return std::to_string(month);
    if (n == month) return std::string(months.substr(start, end - start));
    start = end;
  }
}

// Only a count of exactly 1 takes the singular; 0 takes the plural.
std::string counted(int count, const char* one, const char* many) {
  const std::string number = std::to_string(count);
  return content::current().text(count == 1 ? one : many, {number});
}

}  // namespace

// The proleptic Gregorian calendar in 400-year eras of 146097 days, counted
// from 1 March so that the leap day ends a year.
CivilDate civilDate(int dayNumber) {
  // Moves day 0 from 1970-01-01 to 1 March of year 0. Day 0 becomes 719468: era 4, year 369 of it,
  // day 306, which comes out as 1 January 1970.
  const long long z = dayNumber + 719468LL;
  // Division truncates toward zero, so a negative z is lowered first to round down: -1 gives era
  // -1, not 0.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long dayOfEra = z - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // From March on, months run 31, 30, 31, 30, 31 days, 153 for each five; 0 is March and 10 is
  // January.
  const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  // January and February close a year that began the March before, so they belong to the next
  // calendar year.
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

std::string dayText(int dayNumber, engine::DateOrder order) {
  return dayText(dayNumber, order, content::current().text("date.months"));
}

std::string dayText(int dayNumber, engine::DateOrder order, std::string_view months) {
  const CivilDate date = civilDate(dayNumber);
  const std::string name = monthName(months, date.month);
  const char* month = name.c_str();
  // A month name too long for the buffer is cut short by snprintf, which still ends the text.
  char text[48];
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
  return content::current().text(
      "corner.week", {counted(week.minutes, "corner.minute", "corner.minutes"),
                      counted(week.lettersPractised, "corner.letter", "corner.letters")});
}

}  // namespace screens
