// The game's shared state: plain process-wide variables, read and written
// by the screens on the main thread. What must outlive the process lives
// in the progress store instead.
#pragma once

// Flags and selections.
extern bool isBG_Sound;      // background music on
extern bool isEffect_Sound;  // sound effects on (the grown-ups' corner switches them)
extern bool isVoice_Sound;   // letter names and words on (the corner switches them too)
extern int which_level;      // the chosen level = activity kind, 1..4 (0 before the level map)
extern int which_alphabate_select;  // the chosen letter, 1..26 (1 = A)
extern bool isParentViewOpen;       // the parental gate is on screen

// Layout values, written once at launch.
extern float Win_SizeX;  // window size in pixels before the design resolution
extern float Win_SizeY;
extern bool isIphone5;  // the wide-screen adjustments apply (always, after launch)
extern int I5_Width;    // 44 in a landscape window, else 0
extern int I5_Height;   // 44 in a portrait or square window, else 0
extern float CustomScaleX;
extern float CustomScaleY;

// Random question orders.
extern int value_1[52];
extern int value_2[40];
extern int value_4[26];
