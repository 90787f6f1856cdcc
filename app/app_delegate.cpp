#include "app/app_delegate.h"

#include "app/screen_catalog.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "screens/play_time.h"
#include "screens/progress_history.h"
#include "screens/progress_reset.h"
#include "screens/progress_store.h"
#include "shell/content_pack.h"
#include "shell/globals.h"
#include "shell/screen_catalog.h"
#include "shell/sound_effects.h"
#include "shell/sound_switches.h"

AppDelegate::AppDelegate() { app::installScreenCatalog(); }

AppDelegate::AppDelegate(StartScreen start) : start_(std::move(start)) {
  app::installScreenCatalog();
}

engine::SurfaceAttributes AppDelegate::surfaceAttributes() const {
  return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8};
}

// The option's language, else the one the corner kept, else the browser's.
std::string AppDelegate::startLanguage() const {
  if (!start_.language.empty()) return start_.language;
  const int kept = engine::runtime::settings().getIntegerForKey(content::kLanguageKey);
  if (kept != 0) return content::decodeTag(kept);
  if (start_.preferredLanguages.empty()) return {};
  return content::matchLanguage(content::knownPacks(), start_.preferredLanguages);
}

bool AppDelegate::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::instance();
  if (!director.getOpenGLView()) {
    director.setOpenGLView(std::make_unique<engine::View>("Brightpath", engine::Size{1024, 768}));
  }
  engine::View& view = *director.getOpenGLView();
  // The screens are laid out for a landscape window; a narrower one (upright,
  // square) shows them whole in a 4:3 band rather than squeezed out of shape.
  view.setNarrowestAspect(kDesignAspect);

  const engine::Size frame = director.getWinSize();
  Win_SizeX = frame.width;
  Win_SizeY = frame.height;
  engine::runtime::settings().setMergeRules(progress::mergeRules());
  engine::runtime::history().setMergeRules(history::mergeRules());
  content::choose(startLanguage());
  shell::loadSoundSwitches();
  history::dropBadValues();
  progress::dropStaleUndo(history::today());
  history::startCountingPlayTime();
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60);

  const bool landscape = Win_SizeX > Win_SizeY;
  if (landscape) {
    view.setDesignResolutionSize(1024, 768);
  } else {
    view.setDesignResolutionSize(768, 1024);
  }
  isIphone5 = true;
  if (landscape) {
    I5_Width = 44;
  } else {
    I5_Height = 44;
  }

  if (start_.letter > 0) which_alphabate_select = start_.letter;
  if (start_.level > 0) which_level = start_.level;
  // An activity opened directly runs at its own level, as if the level map
  // had chosen it, so that its progress record lands under a real key.
  const std::string_view first = start_.name.empty() ? shell::firstScreenName() : start_.name;
  if (which_level == 0 && !start_.createScene) which_level = shell::activityLevel(first);
  director.runWithScene(start_.createScene ? start_.createScene()
                                           : shell::createFirstScene(start_.name));
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director& director = engine::Director::instance();
  director.pause();
  engine::runtime::audio().setEffectsVolume(0);
  engine::runtime::audio().setBackgroundMusicVolume(0);
}

void AppDelegate::applicationWillEnterForeground() {
  engine::Director& director = engine::Director::instance();
  director.resume();
  engine::runtime::audio().setEffectsVolume(shell::kEffectsVolume);
  if (isBG_Sound) engine::runtime::audio().setBackgroundMusicVolume(shell::kMusicVolume);
}
