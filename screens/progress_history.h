// What the grown-ups' corner tells of the child's play, kept in the runtime's
// history store, apart from the settings (which then change only when a
// record does, not with every minute played):
//   "first%d%d" (letter, level)  the day the activity was first finished
//   "last%d%d"                   the day it was last played
//   "times%d%d"                  how many times it was finished
//   "minutes%d" (0..29)          minutes played on one of the last 30 days:
//                                day * 1440 + minutes, in slot day % 30
// Days are the device's local calendar days since 1970-01-01. A store
// without these keys reads as no history; a value out of its range is
// dropped on its own, the rest of the history stays.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/storage/settings_table.h"
#include "screens/progress_store.h"

namespace history {

inline constexpr int kMinutesDays = 30;
inline constexpr int kMinutesPerDay = 1440;
// Days before 2020 or after 2200 are not days this game was played on.
inline constexpr int kEarliestDay = 18262, kLatestDay = 84006;

// Today on the runtime's clock, in the device's local time.
int today();

std::string firstKey(int letter, int level);
std::string lastKey(int letter, int level);
std::string timesKey(int letter, int level);
std::string minutesKey(int slot);

// How two copies' values of a history key meet: the earlier first day, the
// later last day, the higher count and the higher minutes of a day
// (day * 1440 + minutes); kEither for any other key.
engine::storage::Keep keep(std::string_view key, int mine, int saved);
// How two copies of the history store meet: by keep(), and the letters'
// history forms a generation under the history store's own
// "progressGeneration", so that a reset in one copy holds in the others.
engine::storage::MergeRules mergeRules();
// Starts a new generation of the letters' history (a reset); not flushed.
void startNewGeneration();

// Whether `key` is a letter's history key (first, last, times), which a
// reset starts afresh with the progress records.
bool isLetterHistoryKey(std::string_view key);
// Whether `key` is any history key (a letter's, or a day's minutes).
bool isHistoryKey(std::string_view key);

// Every key of the letters' history (first, last, times of each letter
// and level), for the reset and its undo.
std::array<std::string, 3 * progress::kLetters * progress::kLevels> letterHistoryKeys();

struct Activity {
  int firstDay = 0;  // 0: never finished
  int lastDay = 0;   // 0: never played
  int timesFinished = 0;
};
// Index 1..26 and 1..4; index 0 unused.
using History = std::array<std::array<Activity, progress::kLevels + 1>, progress::kLetters + 1>;
History readHistory();

// An activity was finished on `day`: its first day, last day and count;
// the store is flushed.
void recordFinished(int letter, int level, int day);
// A minute was played on `day`, in the activity `level` (1..4) of `letter`,
// or outside the activities (level 0); flushed, so that a crash loses at
// most the minute under way.
void recordMinute(int day, int letter, int level);

// Minutes played on `day` (0 when it is more than 30 days back).
int minutesOn(int day);

// The week (Monday to Sunday) holding `day`.
struct Week {
  int minutes = 0;
  int lettersPractised = 0;  // letters with an activity played this week
};
Week weekOf(int day, const History& history);

// Removes every history value out of its range (each logged) and flushes,
// so that no damaged value wins a merge; returns how many.
int dropBadValues();

}  // namespace history
