// The grown-ups' reset of the progress, and its undo for the rest of that
// day: before the progress records and the letters' history are removed,
// each value is kept aside in the history store as "undo-<key>", with the
// day of the reset under "undo-day". The minutes played stay as they are.
#pragma once

namespace progress {

// Keeps every progress record and history value aside (replacing what an
// earlier reset kept), removes them, and flushes the store.
void resetKeepingUndo(int day);
// Whether a reset made on `day` can still be undone.
bool canUndo(int day);
// Puts back every value the reset kept aside and forgets the kept copies;
// flushes. False (and nothing changed) when no undo is on offer on `day`.
bool undoReset(int day);
// Forgets what a reset before `day` kept aside (a day later the reset is
// for good).
void dropStaleUndo(int day);

}  // namespace progress
