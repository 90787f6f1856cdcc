// Question orders drawn from the engine clock's C-library style generator,
// reseeded with the wall clock in whole seconds at every call, so two
// orders made in the same second restart the same random sequence.
#pragma once

namespace guess_object {

// Fills values[0..count) with a permutation of 0..count-1: each entry is
// drawn as rand() mod count until it differs from every entry before it.
// Writes "value[%d]=%d" for every entry.
void fillRandomPermutation(int* values, int count);

// Fisher-Yates: for i from count - 1 down to 1, swaps entries i and
// rand() mod (i + 1).
void shuffleValues(int* values, int count);

void swapValues(int* a, int* b);

}  // namespace guess_object
