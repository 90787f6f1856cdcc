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

namespace app {
namespace {

// Every screen a child meets, in the order of the game, then the grown-ups'
// corner; an activity carries its level number.
constexpr shell::ScreenEntry kScreens[] = {
    {"SplashScreen", 0, &SplashScreen::createScene},
    {"Main_screen", 0, &Main_screen::createScene},
    {"SplashScreenForLevel", 0, &SplashScreenForLevel::createScene},
    {"Level_screen", 0, &Level_screen::createScene},
    {"sublevel_screen", 0, &sublevel_screen::createScene},
    {"phase_1_tracing", 1, &phase_1_tracing::createScene},
    {"phase_2_words", 2, &phase_2_words::createScene},
    {"Phase_3_findLetter", 3, &Phase_3_findLetter::createScene},
    {"phase_4_guess_objects", 4, &phase_4_guess_objects::createScene},
    {"ParentsCorner", 0, &ParentsCorner::createScene},
};

}  // namespace

void installScreenCatalog() { shell::installScreens(kScreens); }

}  // namespace app
