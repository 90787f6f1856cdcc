#include "screens/parents_corner.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/host/system_ui.h"
#include "engine/runtime/runtime.h"
#include "screens/corner_dates.h"
#include "screens/corner_layout.h"
#include "screens/progress_history.h"
#include "screens/progress_reset.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/press_pulse.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"
#include "shell/sound_effects.h"
#include "shell/sound_names.h"

using engine::Vec2;
using engine::actions::CallFunc;
using engine::actions::DelayTime;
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
  home->setPosition(place(62, 712));
  home->setScale(mean);
  homeControl = addChild(std::move(home));

  board = std::make_unique<screens::ProgressBoard>(*this);
  board->choose(which_alphabate_select);

  auto shelf = Sprite::create("pc_shelf.png");
  shelf->setPosition(place(868, 352));
  shelf->setScale(mean);
  addChild(std::move(shelf));
  musicSwitch = addControl("pc_music_on.png", place(798, 560), "music");
  effectsSwitch = addControl("pc_effects_on.png", place(938, 560), "sounds");
  printLetterControl = addControl("pc_print_letter.png", place(798, 400), "", &printLetterCaption);
  printOpenControl = addControl("pc_print_open.png", place(938, 400), "open letters");
  paperControl = addControl("pc_paper.png", place(798, 240), "paper");
  resetControl = addControl("pc_reset.png", place(938, 240), "", &resetCaption);
  resetControl->setLocalZOrder(kResetZ);
  // Below the reset, where the open letters' note stands until every
  // letter is open.
  certificateControl = addControl("pc_certificate.png", place(868, 128), "", &certificateCaption);
  certificateControl->setScale(0.8f * shell::meanUnit());
  certificateCaption->setString("certificate");
  certificateCaption->setPosition(place(868, 74));

  auto paper =
      text("", 36,
           {paperControl->getContentSize().width / 2, paperControl->getContentSize().height / 2});
  paper->setTextColor({255, 255, 255});
  paperLabel = paperControl->addChild(std::move(paper));
  openPagesNote = addChild(text("", 24, place(868, 84)));
  weekLine = addChild(text("", 28, place(370, 668)));
  resetNote = addChild(text("", 24, place(868, 668)));
  panel = std::make_unique<screens::ActivityPanel>(*this, kPanelZ);

  today = history::today();
  progress::dropStaleUndo(today);
  showProgress();
  showSoundSwitches();
  showPaper();
  showResetOrUndo();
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
  weekLine->setString(screens::weekLine(history::weekOf(today, history::readHistory())));
  const bool allOpen = std::all_of(openLetters.begin() + 1, openLetters.end(), std::identity{});
  certificateControl->setVisible(allOpen);
  certificateCaption->setVisible(allOpen);
  openPagesNote->setVisible(!allOpen);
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
}

// For the rest of the day of a reset, the reset control undoes it.
void ParentsCorner::showResetOrUndo() {
  offeringUndo = progress::canUndo(today);
  resetControl->setTexture(offeringUndo ? "pc_undo.png" : "pc_reset.png");
  resetCaption->setString(offeringUndo ? "undo reset" : "hold: reset");
  resetNote->setString(offeringUndo ? "Progress reset: undo it until midnight" : "");
}

void ParentsCorner::showPaper() {
  paperLabel->setString(std::string(sheets::paperLabel(chosenPaper)));
}

// --- Touches -----------------------------------------------------------

bool ParentsCorner::onTouchBegan(Touch* touch, Event* event) {
  Screen::onTouchBegan(touch, event);
  if (shell::isBusy(background)) return true;
  // A tap on the open panel, or on the board under it, only closes it; a
  // tap beside it closes it and goes on to what it touched.
  if (panel->shown()) {
    const bool onPanel = panel->contains(touchPoint) || board->letterAt(touchPoint) != 0;
    panel->hide();
    if (onPanel) return true;
  }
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
    panel->show(letter, history::readHistory(), engine::runtime::clock().dateOrder());
  } else if (hit(musicSwitch)) {
    press(musicSwitch, [this] {
      isBG_Sound = !isBG_Sound;
      audio().setBackgroundMusicVolume(isBG_Sound ? shell::kMusicVolume : 0);
      showSoundSwitches();
    });
  } else if (hit(effectsSwitch)) {
    press(effectsSwitch, [this] {
      isEffect_Sound = !isEffect_Sound;
      audio().setEffectsVolume(shell::effectsVolume());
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
  } else if (certificateControl->isVisible() && hit(certificateControl)) {
    press(certificateControl, [this] { printCertificate(); });
  } else if (offeringUndo && hit(resetControl)) {
    press(resetControl, [this] { undoReset(); });
  } else if (!offeringUndo && resetControl->getBoundingBox().containsPoint(touchPoint) &&
             !resetHold.holding()) {
    resetHold.start(*resetControl, shell::meanUnit(), [this] { resetProgress(); });
  }
  return true;
}

void ParentsCorner::onTouchMoved(Touch* touch, Event* event) {
  Screen::onTouchMoved(touch, event);
  if (resetHold.holding() && !resetControl->getBoundingBox().containsPoint(touchPoint)) {
    resetHold.cancel();
  }
}

void ParentsCorner::onTouchEnded(Touch* touch, Event* event) {
  Screen::onTouchEnded(touch, event);
  resetHold.cancel();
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

void ParentsCorner::printCertificate() {
  engine::log("certificate on %s paper", std::string(sheets::paperLabel(chosenPaper)).c_str());
  engine::runtime::systemUi().openDocument(sheets::certificateSheet(chosenPaper),
                                           sheets::certificateFileName(chosenPaper));
}

void ParentsCorner::resetProgress() {
  progress::resetKeepingUndo(today);
  engine::log("progress reset: only the first letter is open");
  shell::playEffect(shell::sound::kParticle);
  resetControl->runAction(shell::pressPulse(1.1f));
  showProgress();
  showResetOrUndo();
}

void ParentsCorner::undoReset() {
  if (progress::undoReset(today)) engine::log("progress reset undone");
  showProgress();
  showResetOrUndo();
}
