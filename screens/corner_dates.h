// The words the grown-ups' corner writes about days and time played, in
// the played pack's language: a day as the device orders dates ("4 Jan
// 2027", "Jan 4, 2027", "2027-01-04"), and the week's line.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "screens/progress_history.h"

namespace screens {

struct CivilDate {
  int year, month, day;  // month 1..12
};
// The calendar date of a day number (days since 1970-01-01).
CivilDate civilDate(int dayNumber);

// `months`: the twelve months' short names, space-separated (the pack's
// "date.months"); a month without one is written as its number.
std::string dayText(int dayNumber, engine::DateOrder order, std::string_view months);
// With the played pack's month names.
std::string dayText(int dayNumber, engine::DateOrder order);

// "This week: N minutes, M letters practised" (one minute, one letter).
std::string weekLine(const history::Week& week);

}  // namespace screens
