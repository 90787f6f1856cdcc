// Counts the time the game is played and records each whole minute in the
// history (screens/progress_history.h), with the activity it was played in.
// Time counts by the runtime's clock while frames run and the game is not
// paused; a gap of more than a few seconds between frames (a suspended
// device) does not count.
#pragma once

namespace history {

// Starts counting for the director's life. Call once at launch.
void startCountingPlayTime();

}  // namespace history
