// The screens' names, spelled once: each is its screen's class name, the
// name its scene carries (and the trace shows), and the name other screens
// open it by (shell/screen_catalog.h).
#pragma once

namespace shell::screen_name {

inline constexpr char kSplashScreen[] = "SplashScreen";
inline constexpr char kMainScreen[] = "Main_screen";
inline constexpr char kSplashScreenForLevel[] = "SplashScreenForLevel";
inline constexpr char kLevelScreen[] = "Level_screen";
inline constexpr char kSublevelScreen[] = "sublevel_screen";
inline constexpr char kTracing[] = "phase_1_tracing";
inline constexpr char kPictureWords[] = "phase_2_words";
inline constexpr char kFindLetter[] = "Phase_3_findLetter";
inline constexpr char kGuessObject[] = "phase_4_guess_objects";
inline constexpr char kParentsCorner[] = "ParentsCorner";

}  // namespace shell::screen_name
