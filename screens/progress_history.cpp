/*
 * Keeps the play history as integers in a settings store: for each letter and level the first day,
 * last day and times finished, and for each recent day the minutes played. Days are counted from
 * 1970 in local time. The minutes use a ring of slots, so a new day overwrites the older one that
 * shared its slot. Readers treat missing or out-of-range values as 0, and the merge rules decide
 * which of two stored values survives when histories are combined.
 */
#include "screens/progress_history.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/settings_store.h"

namespace history {
namespace {

using engine::storage::Keep;

constexpr int kSecondsPerDay = 86400;
constexpr int kMostTimes = 1000000;

engine::storage::SettingsStore& store() { return engine::runtime::history(); }

std::string pairKey(const char* format, int letter, int level) {
  // Ample for the longest key, such as "times264" for letter 26 and level 4. The level is always
  // the last digit, which keeps the joined numbers unambiguous: "first111" is letter 11, level 1.
  char key[32];
  std::snprintf(key, sizeof key, format, letter, level);
  return key;
}

bool isDay(int value) { return value >= kEarliestDay && value <= kLatestDay; }
bool isCount(int value) { return value >= 1 && value <= kMostTimes; }
// A slot's value packs day * kMinutesPerDay + minutes. It is valid only if its day belongs in that
// very slot and at least one minute was played.
bool isMinutesOf(int slot, int value) {
  const int day = value / kMinutesPerDay, minutes = value % kMinutesPerDay;
  return value > 0 && isDay(day) && day % kMinutesDays == slot && minutes >= 1;
}

// The value under `key` when it passes `valid`, else 0.
template <class Valid>
int readValid(const std::string& key, Valid valid) {
  const int value = store().getIntegerForKey(key, 0);
  return valid(value) ? value : 0;
}

// Whether `rest` is "%d%d" of a letter (1..26) and a level (1..4), as
// written: no sign, no leading zero.
bool namesLetterAndLevel(std::string_view rest) {
  if (rest.size() < 2 || rest.size() > 3) return false;
  const char level = rest.back();
  if (level < '1' || level > '0' + progress::kLevels) return false;
  const std::string_view letter = rest.substr(0, rest.size() - 1);
  if (letter.front() == '0') return false;
  int number = 0;
  for (char c : letter) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= progress::kLetters;
}

// Accepts only keys as minutesKey writes them, so "minutes5" passes and "minutes05" does not.
bool isMinutesKey(std::string_view key) {
  if (!key.starts_with("minutes")) return false;
  const std::string_view slot = key.substr(7);
  if (slot.empty() || slot.size() > 2 || (slot.size() == 2 && slot.front() == '0')) return false;
  int number = 0;
  for (char c : slot) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number < kMinutesDays;
}

}  // namespace

int today() {
  engine::Clock& clock = engine::runtime::clock();
  const std::time_t now = clock.now();
  // Adding the zone offset makes the day change at local midnight rather than at midnight UTC.
  const long long local = static_cast<long long>(now) + clock.utcOffsetSeconds(now);
  // Floor division: a day before 1970 would still fall on its own day.
  return static_cast<int>(local >= 0 ? local / kSecondsPerDay
                                     : (local - kSecondsPerDay + 1) / kSecondsPerDay);
}

std::string firstKey(int letter, int level) { return pairKey("first%d%d", letter, level); }
std::string lastKey(int letter, int level) { return pairKey("last%d%d", letter, level); }
std::string timesKey(int letter, int level) { return pairKey("times%d%d", letter, level); }
std::string minutesKey(int slot) { return "minutes" + std::to_string(slot); }

bool isLetterHistoryKey(std::string_view key) {
  const auto pairOf = [key](std::string_view prefix) {
    return key.starts_with(prefix) && namesLetterAndLevel(key.substr(prefix.size()));
  };
  return pairOf("first") || pairOf("last") || pairOf("times");
}

bool isHistoryKey(std::string_view key) { return isLetterHistoryKey(key) || isMinutesKey(key); }

// Picks the value to keep for one key in a merge, ties going to mine. The earlier first day wins;
// for last days and counts the higher value does. The higher value also suits minutes, because the
// day is the leading part: a later day beats an earlier one, and on the same day more minutes win.
Keep keep(std::string_view key, int mine, int saved) {
  const auto higher = [mine, saved] { return mine >= saved ? Keep::kMine : Keep::kSaved; };
  if (key.starts_with("first") && isLetterHistoryKey(key)) {
    return mine <= saved ? Keep::kMine : Keep::kSaved;
  }
  if (isLetterHistoryKey(key) || isMinutesKey(key)) return higher();
  return Keep::kEither;
}

// Only the letter keys belong to a generation; the minutes keys stay outside it, so play time is
// not tied to a reset of the progress.
engine::storage::MergeRules mergeRules() {
  return {.keep = keep,
          .generationKey = std::string(progress::kGenerationKey),
          .inGeneration = isLetterHistoryKey};
}

void startNewGeneration() {
  // As for the records: a generation stuck at the top stays there.
  const int generation = store().getIntegerForKey(progress::kGenerationKey, 0);
  store().setIntegerForKey(progress::kGenerationKey,
                           generation < INT_MAX ? generation + 1 : generation);
}

// The array holds exactly three keys per letter and level, 3 * 26 * 4 = 312, so a new kind of
// letter key needs the size changed along with the loop.
std::array<std::string, 3 * progress::kLetters * progress::kLevels> letterHistoryKeys() {
  std::array<std::string, 3 * progress::kLetters * progress::kLevels> keys;
  std::size_t next = 0;
  for (int letter = 1; letter <= progress::kLetters; ++letter) {
    for (int level = 1; level <= progress::kLevels; ++level) {
      keys[next++] = firstKey(letter, level);
      keys[next++] = lastKey(letter, level);
      keys[next++] = timesKey(letter, level);
    }
  }
  return keys;
}

History readHistory() {
  History history;
  for (int letter = 1; letter <= progress::kLetters; ++letter) {
    for (int level = 1; level <= progress::kLevels; ++level) {
      Activity& activity = history[letter][level];
      activity.firstDay = readValid(firstKey(letter, level), isDay);
      activity.lastDay = readValid(lastKey(letter, level), isDay);
      activity.timesFinished = readValid(timesKey(letter, level), isCount);
    }
  }
  return history;
}

// The first day can only move earlier and the last day only later, so a device clock set back
// never shortens the recorded span. Finishing again on the same day just raises the count.
void recordFinished(int letter, int level, int day) {
  const int first = readValid(firstKey(letter, level), isDay);
  if (first == 0 || day < first) store().setIntegerForKey(firstKey(letter, level), day);
  if (day > readValid(lastKey(letter, level), isDay)) {
    store().setIntegerForKey(lastKey(letter, level), day);
  }
  const int times = readValid(timesKey(letter, level), isCount);
  store().setIntegerForKey(timesKey(letter, level), std::min(times + 1, kMostTimes));
  store().flush();
}

void recordMinute(int day, int letter, int level) {
  if (!isDay(day)) return;
  const int slot = day % kMinutesDays;
  // The cap keeps the minutes from spilling into the day part of the packed value. On a day's
  // first minute minutesOn gives 0, even if the slot still holds an older day, so the count starts
  // at 1.
  const int minutes = std::min(minutesOn(day) + 1, kMinutesPerDay - 1);
  store().setIntegerForKey(minutesKey(slot), day * kMinutesPerDay + minutes);
  // Playing without finishing still moves the last day forward. Outside an activity the level is
  // 0, and the minute then counts only towards the day's total.
  if (level >= 1 && level <= progress::kLevels && letter >= 1 && letter <= progress::kLetters &&
      day > readValid(lastKey(letter, level), isDay)) {
    store().setIntegerForKey(lastKey(letter, level), day);
  }
  store().flush();
}

int minutesOn(int day) {
  if (!isDay(day)) return 0;
  const int slot = day % kMinutesDays;
  const int value = store().getIntegerForKey(minutesKey(slot), 0);
  // The slot may still hold another day that shares it, so the stored day must match exactly.
  if (!isMinutesOf(slot, value) || value / kMinutesPerDay != day) return 0;
  return value % kMinutesPerDay;
}

Week weekOf(int day, const History& history) {
  // Day 0 was a Thursday: Monday is the day whose (day + 3) % 7 is 0.
  const int monday = day - ((day % 7 + 7 + 3) % 7);
  Week week;
  for (int d = monday; d < monday + 7; ++d) week.minutes += minutesOn(d);
  for (int letter = 1; letter <= progress::kLetters; ++letter) {
    for (int level = 1; level <= progress::kLevels; ++level) {
      const int last = history[letter][level].lastDay;
      if (last >= monday && last < monday + 7) {
        ++week.lettersPractised;
        // One level practised this week is enough, so a letter counts once however many of its
        // activities were played.
        break;
      }
    }
  }
  return week;
}

// Removes stored values that fail the same checks the readers use, and returns how many went.
int dropBadValues() {
  int dropped = 0;
  const auto check = [&dropped](const std::string& key, auto valid) {
    const int absent = -1;
    const int value = store().getIntegerForKey(key, absent);
    // Two reads with different defaults tell a missing key from a stored -1: a missing key gives
    // -1 and then 0, while a stored -1 gives -1 both times and goes on to be dropped.
    if (value == absent && store().getIntegerForKey(key, 0) == 0) return;
    if (valid(value)) return;
    engine::log("history: dropped %s = %d (out of range)", key.c_str(), value);
    store().removeKey(key);
    ++dropped;
  };
  for (int letter = 1; letter <= progress::kLetters; ++letter) {
    for (int level = 1; level <= progress::kLevels; ++level) {
      check(firstKey(letter, level), isDay);
      check(lastKey(letter, level), isDay);
      check(timesKey(letter, level), isCount);
    }
  }
  for (int slot = 0; slot < kMinutesDays; ++slot) {
    check(minutesKey(slot), [slot](int value) { return isMinutesOf(slot, value); });
  }
  if (dropped > 0) store().flush();
  return dropped;
}

}  // namespace history
