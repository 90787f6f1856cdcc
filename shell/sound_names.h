// The sound cues the screens play, by file name, spelled once. Each screen
// may give a cue its own role name (its tap, its celebration) over these.
#pragma once

namespace shell::sound {

inline constexpr char kBackgroundMusic[] = "BG_MUSIC.mp3";
inline constexpr char kOtherButton[] = "Other button.mp3";  // the home screen's, most controls'
inline constexpr char kTapButton[] = "tap button.mp3";      // taps on letters, tiles, boxes
inline constexpr char kPlayButton[] = "play button.mp3";
inline constexpr char kToolEntryExit[] = "Tool Entry & Exit 1.mp3";
inline constexpr char kEntryEffect[] = "entry effect.mp3";
inline constexpr char kParticle[] = "particle 1.mp3";
inline constexpr char kRightTick[] = "right tick.mp3";
inline constexpr char kWrongTap[] = "wrong tap.mp3";

}  // namespace shell::sound
