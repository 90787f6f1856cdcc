// Random question orders, drawn from the engine clock's seedable generator.
// Both routines reseed it with the current time in whole seconds on every
// call, so two calls within the same second restart the same sequence (and
// a headless run with a fixed start time gives the same orders every time).
#pragma once

namespace shell {

// Whether Generate_Random_Number writes "value[%d]=%d" for each entry.
enum class PermutationLog { kSilent, kEachEntry };

// Fills values[0 .. count - 1] with a permutation of 0 .. count - 1: for
// each index it draws random() mod count, again while the draw is already
// stored. Does nothing for a null array or a count below 1.
void Generate_Random_Number(int* values, int count, PermutationLog log);

// Fisher-Yates: for i from count - 1 down to 1, exchanges entries i and
// random() mod (i + 1). Does nothing for a null array or a count below 2.
void Shuffle(int* values, int count);

// Exchanges two ints.
void swap(int* a, int* b);

}  // namespace shell
