#include "screens/parents_corner.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/host/system_ui.h"
#include "engine/runtime/runtime.h"
#include "screens/corner_layout.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/press_pulse.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"
#include "shell/sound_effects.h"
#include "shell/sound_names.h"
#include "shell/sound_switches.h"

using engine::Vec2;
using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::FadeIn;
using engine::actions::ScaleTo;
using engine::actions::Sequence;
using engine::input::Event;
using engine::input::Touch;
using engine::render::Label;
using engine::render::Sprite;

namespace {
using screens::kCornerFont;
using screens::kCornerInk;
using screens::layerX;
constexpr const char* kButtonSound = shell::sound::kOtherButton;
constexpr float kGuardSeconds = 0.5f;
constexpr float kCaptionDrop = 70;
// The hold ring's size when the hold starts, as a share of its full size.
constexpr float kRingStartScale = 0.3f;

// The paper the sheets are printed on, kept for the rest of the run.
sheets::Paper chosenPaper = sheets::Paper::kA4;

Vec2 place(float screenX, float y) { return {layerX(screenX) * POSITION_X(), y * POSITION_Y()}; }

std::unique_ptr<Label> text(const std::string& words, float size, Vec2 at) {
  auto label = Label::createWithTTF(words, kCornerFont, size);
  label->setPosition(at);
  label->setTextColor(kCornerInk);
  return label;
}

engine::audio::AudioEngine& audio() { return engine::runtime::audio(); }
}  // namespace

// --- Factories ---------------------------------------------------------

std::unique_ptr<engine::Scene> ParentsCorner::createScene() {
  return shell::createScreenScene<ParentsCorner>(shell::screen_name::kParentsCorner);
}

std::unique_ptr<ParentsCorner> ParentsCorner::create() {
  return shell::createScreen<ParentsCorner>();
}

// --- Creation ----------------------------------------------------------

bool ParentsCorner::init() {
  if (!Layer::init()) return false;
  const float mean = shell::meanUnit();

  auto bg = Sprite::create("pc_bg.png");
  bg->setPosition(512 * POSITION_X(), 384 * POSITION_Y());
  bg->setScale(mean);
  bg->runAction(DelayTime::create(kGuardSeconds));
  background = addChild(std::move(bg));

  addChild(text("Grown-ups' corner", 46, place(512, 722)));
  auto home = Sprite::create("common_home.png");
  home->setPosition(place(62, 705));
  home->setScale(mean);
  homeControl = addChild(std::move(home));

  board = std::make_unique<screens::ProgressBoard>(*this);
  board->choose(which_alphabate_select);

  auto shelf = Sprite::create("pc_shelf.png");
  shelf->setPosition(place(859, 352));
  shelf->setScale(mean);
  addChild(std::move(shelf));
  musicSwitch = addControl("pc_music_on.png", place(760, 560), "music");
  effectsSwitch = addControl("pc_effects_on.png", place(859, 560), "sounds");
  voiceSwitch = addControl("pc_voice_on.png", place(958, 560), "voice");
  printLetterControl = addControl("pc_print_letter.png", place(798, 400), "", &printLetterCaption);
  printOpenControl = addControl("pc_print_open.png", place(938, 400), "open letters");
  paperControl = addControl("pc_paper.png", place(798, 240), "paper");
  resetControl = addControl("pc_reset.png", place(938, 240), "hold: reset");
  // Over the control, so the hold shows from its first moment; it grows
  // from the middle to the control's rim and no further.
  auto ring = Sprite::create("pc_hold_ring.png");
  ring->setPosition(place(938, 240));
  ring->setScale(0);
  ring->setVisible(false);
  holdRing = addChild(std::move(ring));

  auto paper =
      text("", 36,
           {paperControl->getContentSize().width / 2, paperControl->getContentSize().height / 2});
  paper->setTextColor({255, 255, 255});
  paperLabel = paperControl->addChild(std::move(paper));
  openPagesNote = addChild(text("", 24, place(859, 84)));
  resetNote = addChild(text("", 26, place(512, 676)));

  showProgress();
  showSoundSwitches();
  showPaper();
  if (isIphone5) shell::squeezeForWideScreen(*this, *background);
  registerListeners();
  return true;
}

Sprite* ParentsCorner::addControl(const char* image, Vec2 at, const char* caption,
                                  Label** captionLabel) {
  auto control = Sprite::create(image);
  control->setPosition(at);
  control->setScale(shell::meanUnit());
  Sprite* shown = addChild(std::move(control));
  Label* label = addChild(text(caption, 26, {at.x, at.y - kCaptionDrop * POSITION_Y()}));
  if (captionLabel) *captionLabel = label;
  return shown;
}

void ParentsCorner::showProgress() {
  openLetters = board->show(progress::readProgress());
  const std::string pages = sheets::pageRanges(openLetters);
  // No small library merges PDFs both here and in the browser, so the open
  // letters come as the whole alphabet with the pages to print.
  const bool onePage = pages.find_first_of(",-") == std::string::npos;
  openPagesNote->setString("whole alphabet: print " + std::string(onePage ? "page " : "pages ") +
                           pages);
  printLetterCaption->setString(std::string("print ") + char('A' + board->chosen() - 1));
}

void ParentsCorner::showSoundSwitches() {
  musicSwitch->setTexture(isBG_Sound ? "pc_music_on.png" : "pc_music_off.png");
  effectsSwitch->setTexture(isEffect_Sound ? "pc_effects_on.png" : "pc_effects_off.png");
  voiceSwitch->setTexture(isVoice_Sound ? "pc_voice_on.png" : "pc_voice_off.png");
}

void ParentsCorner::showPaper() {
  paperLabel->setString(std::string(sheets::paperLabel(chosenPaper)));
}

// --- Touches -----------------------------------------------------------

bool ParentsCorner::onTouchBegan(Touch* touch, Event* event) {
  Screen::onTouchBegan(touch, event);
  if (shell::isBusy(background)) return true;
  const auto hit = [this](const Sprite* control) {
    return control->getBoundingBox().containsPoint(touchPoint) &&
           control->getNumberOfRunningActions() == 0;
  };
  if (hit(homeControl)) {
    goHome();
  } else if (const int letter = board->letterAt(touchPoint)) {
    shell::playEffect(shell::sound::kTapButton);
    board->choose(letter);
    printLetterCaption->setString(std::string("print ") + char('A' + letter - 1));
  } else if (hit(musicSwitch)) {
    press(musicSwitch, [this] {
      isBG_Sound = !isBG_Sound;
      audio().setBackgroundMusicVolume(isBG_Sound ? shell::kMusicVolume : 0);
      showSoundSwitches();
    });
  } else if (hit(effectsSwitch)) {
    press(effectsSwitch, [this] {
      shell::setEffectsSwitch(!isEffect_Sound);
      showSoundSwitches();
    });
  } else if (hit(voiceSwitch)) {
    press(voiceSwitch, [this] {
      shell::setVoiceSwitch(!isVoice_Sound);
      showSoundSwitches();
    });
  } else if (hit(printLetterControl)) {
    press(printLetterControl, [this] { printChosenLetter(); });
  } else if (hit(printOpenControl)) {
    press(printOpenControl, [this] { printOpenLetters(); });
  } else if (hit(paperControl)) {
    press(paperControl, [this] {
      chosenPaper =
          chosenPaper == sheets::Paper::kA4 ? sheets::Paper::kUsLetter : sheets::Paper::kA4;
      showPaper();
    });
  } else if (resetControl->getBoundingBox().containsPoint(touchPoint) && !holdingReset) {
    startResetHold();
  }
  return true;
}

void ParentsCorner::onTouchMoved(Touch* touch, Event* event) {
  Screen::onTouchMoved(touch, event);
  if (holdingReset && !resetControl->getBoundingBox().containsPoint(touchPoint)) {
    cancelResetHold();
  }
}

void ParentsCorner::onTouchEnded(Touch* touch, Event* event) {
  Screen::onTouchEnded(touch, event);
  if (holdingReset) cancelResetHold();
}

// --- Key ---------------------------------------------------------------

void ParentsCorner::onKeyReleased(engine::input::KeyCode key, Event* event) {
  (void)event;
  if (key != engine::input::kKeyBack) return;
  shell::leaveOnBackKey(*background, shell::screen_name::kMainScreen,
                        engine::TransitionKind::kSlideInL, shell::BackKeyLock::kLockGuard);
}

// --- Call-backs --------------------------------------------------------

void ParentsCorner::goHome() {
  shell::playEffect(kButtonSound);
  homeControl->runAction(shell::pressPulse(0.9f));
  shell::switchOffInput();
  unscheduleAllCallbacks();
  shell::changeToScreen(shell::screen_name::kMainScreen, engine::TransitionKind::kSlideInL, 0.5f);
}

// The click, the pulse, and what the control does when the pulse is over
// (by then the finger has lifted, which a browser needs before it opens a
// tab).
void ParentsCorner::press(Sprite* control, std::function<void()> then) {
  shell::playEffect(kButtonSound);
  control->runAction(shell::pressPulse(0.9f, 0, std::move(then)));
}

void ParentsCorner::printChosenLetter() {
  const int letter = board->chosen();
  engine::log("practice sheet: letter %c on %s paper", char('A' + letter - 1),
              std::string(sheets::paperLabel(chosenPaper)).c_str());
  engine::runtime::systemUi().openDocument(sheets::letterSheet(letter, chosenPaper),
                                           sheets::letterFileName(letter, chosenPaper));
}

void ParentsCorner::printOpenLetters() {
  engine::log("practice sheet: the whole alphabet on %s paper, open letters on pages %s",
              std::string(sheets::paperLabel(chosenPaper)).c_str(),
              sheets::pageRanges(openLetters).c_str());
  engine::runtime::systemUi().openDocument(sheets::alphabetSheet(chosenPaper),
                                           sheets::alphabetFileName(chosenPaper));
}

void ParentsCorner::startResetHold() {
  holdingReset = true;
  holdRing->setVisible(true);
  holdRing->setScale(kRingStartScale * shell::meanUnit());
  holdRing->runAction(Sequence::create(ScaleTo::create(kResetHoldSeconds, shell::meanUnit()),
                                       CallFunc::create([this] { resetProgress(); })));
}

void ParentsCorner::cancelResetHold() {
  holdingReset = false;
  holdRing->stopAllActions();
  holdRing->setVisible(false);
}

void ParentsCorner::resetProgress() {
  holdingReset = false;
  holdRing->setVisible(false);
  progress::clearProgress();
  engine::log("progress reset: only the first letter is open");
  shell::playEffect(shell::sound::kParticle);
  resetControl->runAction(shell::pressPulse(1.1f));
  showProgress();
  resetNote->setString("Progress cleared: only the first letter is open");
  resetNote->setOpacity(0);
  resetNote->runAction(FadeIn::create(0.3f));
}
