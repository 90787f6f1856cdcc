/*
 * Pairs each screen's name with its level number and the function that creates its scene, in one
 * constant table handed to the shell. This lets the shell open a screen by name without including
 * its header. A level of 0 marks a screen that is no activity.
 */
#include "app/screen_catalog.h"

#include "activities/find_letter/phase_3_find_letter.h"
#include "activities/guess_object/phase_4_guess_objects.h"
#include "activities/picture_words/phase_2_words.h"
#include "activities/tracing/phase_1_tracing.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "screens/parents_corner.h"
#include "screens/splash_screen.h"
#include "screens/splash_screen_for_level.h"
#include "screens/sublevel_screen.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"

namespace app {
namespace {

// Every screen a child meets, in the order of the game, then the grown-ups'
// corner; an activity carries its level number.
constexpr shell::ScreenEntry kScreens[] = {
    {shell::screen_name::kSplashScreen, 0, &SplashScreen::createScene},
    {shell::screen_name::kMainScreen, 0, &Main_screen::createScene},
    {shell::screen_name::kSplashScreenForLevel, 0, &SplashScreenForLevel::createScene},
    {shell::screen_name::kLevelScreen, 0, &Level_screen::createScene},
    {shell::screen_name::kSublevelScreen, 0, &sublevel_screen::createScene},
    {shell::screen_name::kTracing, 1, &phase_1_tracing::createScene},
    {shell::screen_name::kPictureWords, 2, &phase_2_words::createScene},
    {shell::screen_name::kFindLetter, 3, &Phase_3_findLetter::createScene},
    {shell::screen_name::kGuessObject, 4, &phase_4_guess_objects::createScene},
    {shell::screen_name::kParentsCorner, 0, &ParentsCorner::createScene},
};

}  // namespace

// parseCommandLine calls this before it checks a --screen name. The table has static storage, so
// it stays valid after the call returns.
void installScreenCatalog() { shell::installScreens(kScreens); }

}  // namespace app
