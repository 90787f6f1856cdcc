// The numbers the game's rules tie to letters, in one place. Every content
// pack has this many letters (the picker's grid, the progress records and
// the letter pictures are made for them) and this many picture words per
// letter; the rules below name letters by their number, whatever the pack.
#pragma once

namespace shell::letters {

inline constexpr int kCount = 26;            // letters 1..kCount, 1 the first
inline constexpr int kObjectsPerLetter = 3;  // picture words 1..3 of every letter
inline constexpr int kLast = kCount;

// The letter picker: six letters a row, and the last row's two letters
// centred under the row above.
inline constexpr int kPickerColumns = 6;
inline constexpr int kPickerCentredFirst = kLast - 1;  // goes under letter 21
inline constexpr int kPickerCentredAbove = kLast - 5;

// Guess the object: the last letter's wrong boxes show this letter's objects.
inline constexpr int kLastLetterDistractors = 15;

}  // namespace shell::letters
