// The progress records: one integer per letter and level in the engine's
// settings store under "levels%d%d" (letter, level), holding the number of
// the activity completed, and the progress generation under
// "progressGeneration": 0 (absent) until the first reset, one more at every
// reset. The history of play (progress_history.h) and what a reset keeps
// aside (progress_reset.h) live in the history store.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include "shell/activities.h"
#include "shell/letter_rules.h"

#include "engine/storage/settings_table.h"

namespace progress {

inline constexpr int kLetters = shell::letters::kCount;
inline constexpr int kLevels = shell::activities::kCount;

// "levels%d%d": letter first, level second, plain decimal.
std::string progressKey(int letter, int level);

inline constexpr std::string_view kGenerationKey = "progressGeneration";

// Whether `key` is one of the 104 progress keys.
bool isProgressKey(std::string_view key);

// How the records of two copies of the game meet: a well-formed record (its
// value is its key's level number) wins over any other value, whichever copy
// saved last, so a completed activity stays completed; and a reset in one
// copy holds in the others (the progress keys form a generation).
engine::storage::MergeRules mergeRules();

// Writes the completed activity's record for the selected letter under the
// current level and flushes the store at once; activities 1 to 3 then
// raise which_level so that the next activity in the chain finds its own
// number there. The activity's history is then recorded and flushed.
void recordCompletion(int activity);

// Reads all 104 records. Letter 1 is always open; letter n + 1 opens when
// any record of letter n holds its own level number. Each such record
// writes the log line "remain level". Index 1..26; index 0 unused.
std::array<bool, kLetters + 1> readOpenLetters();

// Which activities are done, as the letter picker counts them: done[n][j]
// when the record of letter n, level j holds j (any other value, absent
// included, is not done). Index 1..26 and 1..4; index 0 unused.
struct Progress {
  std::array<std::array<bool, kLevels + 1>, kLetters + 1> done{};
};
// Reads all 104 records, without log lines.
Progress readProgress();
// The letters the picker opens for `progress`: letter 1, and letter n + 1
// after every letter n with an activity done.
std::array<bool, kLetters + 1> openLetters(const Progress& progress);

// Removes every progress record (all 104 keys, whatever they hold), starts
// a new progress generation and flushes the store; nothing else in the
// store is touched. Other copies of the game drop the records they hold of
// the older generation when they next meet the store.
void clearProgress();

}  // namespace progress
