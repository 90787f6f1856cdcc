/*
 * Runs the grown-ups' corner: it shows the child's progress, switches sounds and language, and
 * opens printable sheets. init places the controls, and the show methods then fill in pictures and
 * words from the stored progress and the global switches; later changes call the same methods
 * again, so the screen follows the state. Most taps go from onTouchBegan through press, which does
 * the control's work when its pulse ends. A reset has to be held, and for the rest of that day the
 * same control offers an undo by a tap. The date in today is read once, in init, and serves the
 * week line, the reset and the undo alike.
 */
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
#include "shell/content_pack.h"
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
// Over the reset control, the hold ring starts at this share of its full
// size, so it shows from the hold's first moment.
constexpr float kRingStartShare = 0.3f;
constexpr float kLanguageX = 880;
constexpr float kLanguageNameX = 0.6f;  // the name's middle, across the pill (the globe's left)
constexpr float kLanguageFadeSeconds = 0.3f;

// The paper the sheets are printed on, kept for the rest of the run.
sheets::Paper chosenPaper = sheets::Paper::kA4;

// Takes x as it should appear on the screen and lets layerX turn it into the layer's own x before
// scaling; y needs no such step.
Vec2 place(float screenX, float y) { return {layerX(screenX) * POSITION_X(), y * POSITION_Y()}; }

std::unique_ptr<Label> text(const std::string& words, float size, Vec2 at) {
  auto label = Label::createWithTTF(words, kCornerFont, size);
  label->setPosition(at);
  label->setTextColor(kCornerInk);
  return label;
}

engine::audio::AudioEngine& audio() { return engine::runtime::audio(); }

// Looks the words up in the pack played at the moment of the call. Labels already made keep their
// old language, which is why switchLanguage builds the whole screen again.
std::string words(std::string_view key, std::initializer_list<std::string_view> values = {}) {
  return content::current().text(key, values);
}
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
  // The delay moves nothing; it keeps the background busy, so that onTouchBegan drops touches for
  // the first half second.
  bg->runAction(DelayTime::create(kGuardSeconds));
  background = addChild(std::move(bg));

  addChild(text(words("corner.title"), 46, place(512, 722)));
  auto home = Sprite::create("common_home.png");
  home->setPosition(place(62, 705));
  home->setScale(mean);
  homeControl = addChild(std::move(home));

  board = std::make_unique<screens::ProgressBoard>(*this);
  // A letter has to be chosen before showProgress runs below, since that also writes the print
  // caption for board->chosen().
  board->choose(which_alphabate_select);

  auto shelf = Sprite::create("pc_shelf.png");
  shelf->setPosition(place(859, 352));
  shelf->setScale(mean);
  addChild(std::move(shelf));
  // The "on" pictures of the three switches are only a start; showSoundSwitches sets the right
  // ones before init ends.
  musicSwitch = addControl("pc_music_on.png", place(760, 560), "corner.music");
  effectsSwitch = addControl("pc_effects_on.png", place(859, 560), "corner.sounds");
  voiceSwitch = addControl("pc_voice_on.png", place(958, 560), "corner.voice");
  // This caption changes with the chosen letter, so its label is handed back for showChosenLetter
  // to fill. The reset's caption is handed back for showResetOrUndo in the same way.
  printLetterControl = addControl("pc_print_letter.png", place(798, 400), "", &printLetterCaption);
  printOpenControl = addControl("pc_print_open.png", place(938, 400), "corner.open_letters");
  paperControl = addControl("pc_paper.png", place(798, 240), "corner.paper");
  resetControl = addControl("pc_reset.png", place(938, 240), "", &resetCaption);
  resetControl->setLocalZOrder(kResetZ);
  // Below the reset, where the open letters' note stands until every
  // letter is open.
  certificateControl =
      addControl("pc_certificate.png", place(868, 128), "corner.certificate", &certificateCaption);
  certificateControl->setScale(0.8f * shell::meanUnit());
  // At a unit scale of 1 addControl has put the caption at 128 - 70 = 58; under the smaller
  // picture it can sit closer, at 74.
  certificateCaption->setPosition(place(868, 74));
  addLanguageSwitch();

  // Placed in the paper picture's own coordinates because it becomes its child, and so grows and
  // shrinks with it during the pulse.
  auto paper =
      text("", 36,
           {paperControl->getContentSize().width / 2, paperControl->getContentSize().height / 2});
  paper->setTextColor({255, 255, 255});
  paperLabel = paperControl->addChild(std::move(paper));
  openPagesNote = addChild(text("", 24, place(868, 84)));
  weekLine = addChild(text("", 28, place(370, 668)));
  resetNote = addChild(text("", 24, place(868, 668)));
  panel = std::make_unique<screens::ActivityPanel>(*this, kPanelZ);

  // Has to be set before the show methods below, which use it for the week line and the undo
  // offer.
  today = history::today();
  // Comes before showResetOrUndo, so that the question whether an undo is on offer is asked after
  // an outdated one has gone.
  progress::dropStaleUndo(today);
  // These four use the labels and controls made above without a null check, so they cannot move
  // further up.
  showProgress();
  showSoundSwitches();
  showPaper();
  showResetOrUndo();
  if (isIphone5) shell::squeezeForWideScreen(*this, *background);
  registerListeners();
  return true;
}

// Adds a picture with its caption 70 units below and returns the picture: at a unit scale of 1 a
// switch at y = 560 has its words at 490. A caller that wants to change or hide the caption later
// must pass captionLabel, as the label is not kept anywhere else.
Sprite* ParentsCorner::addControl(const char* image, Vec2 at, const char* captionKey,
                                  Label** captionLabel) {
  auto control = Sprite::create(image);
  control->setPosition(at);
  control->setScale(shell::meanUnit());
  Sprite* shown = addChild(std::move(control));
  const std::string caption = *captionKey ? words(captionKey) : std::string();
  Label* label = addChild(text(caption, 26, {at.x, at.y - kCaptionDrop * POSITION_Y()}));
  if (captionLabel) *captionLabel = label;
  return shown;
}

void ParentsCorner::showProgress() {
  // Progress and history are read afresh on each call, so this is also the way to redraw after a
  // reset or an undo.
  openLetters = board->show(progress::readProgress());
  weekLine->setString(screens::weekLine(history::weekOf(today, history::readHistory())));
  // Slot 0 is left out because letters are numbered from 1. std::identity makes each entry its own
  // test.
  const bool allOpen = std::all_of(openLetters.begin() + 1, openLetters.end(), std::identity{});
  // The certificate and the note share one place, so exactly one of them is shown. Hiding alone
  // does not stop a tap, and onTouchBegan therefore asks isVisible as well.
  certificateControl->setVisible(allOpen);
  certificateCaption->setVisible(allOpen);
  openPagesNote->setVisible(!allOpen);
  const std::string pages = sheets::pageRanges(openLetters);
  // No small library merges PDFs both here and in the browser, so the open
  // letters come as the whole alphabet with the pages to print.
  const bool onePage = pages.find_first_of(",-") == std::string::npos;
  // A comma or hyphen in the text means several pages: "5" picks the singular sentence, "1-3" or
  // "1,4" the plural one.
  openPagesNote->setString(
      words(onePage ? "corner.whole_alphabet_page" : "corner.whole_alphabet_pages", {pages}));
  showChosenLetter();
}

// Has to follow each board->choose, because the print control prints board->chosen() and its
// caption must name the same letter.
void ParentsCorner::showChosenLetter() {
  printLetterCaption->setString(
      words("corner.print_letter", {content::current().letter(board->chosen()).capital}));
}

// The language switch: a pill with a globe and the played pack's name.
// Shown only when the assets hold more than one pack.
void ParentsCorner::addLanguageSwitch() {
  auto pill = Sprite::create("pc_language.png");
  pill->setPosition(place(kLanguageX, 712));
  pill->setScale(shell::meanUnit());
  languageControl = addChild(std::move(pill));
  const engine::Size size = languageControl->getContentSize();
  auto name = text(content::current().name(), 30, {size.width * kLanguageNameX, size.height / 2});
  name->setTextColor({255, 255, 255});
  languageControl->addChild(std::move(name));
  // Hidden and not left out, so that languageControl is a valid pointer for the test in
  // onTouchBegan.
  if (content::knownPacks().size() < 2) languageControl->setVisible(false);
}

// Plays the next pack of the list and keeps the choice; the corner is built
// again in the new language. Progress is the child's whatever the language.
void ParentsCorner::switchLanguage() {
  const std::vector<content::PackEntry> packs = content::knownPacks();
  if (packs.size() < 2) return;
  size_t next = 0;
  for (size_t n = 0; n < packs.size(); ++n) {
    // The remainder wraps round the list: with three packs and the last one playing, (2 + 1) % 3 =
    // 0. If the current tag is not in the list, next stays 0 and the first pack is taken.
    if (packs[n].tag == content::current().tag()) next = (n + 1) % packs.size();
  }
  const std::string played = content::choose(packs[next].tag);
  engine::logInfo("language: %s", played.c_str());
  // Stores the tag that choose returned and not the one asked for, so the setting agrees with what
  // choose reports as played.
  engine::runtime::settings().setIntegerForKey(content::kLanguageKey, content::encodeTag(played));
  engine::runtime::settings().flush();
  shell::switchOffInput();
  // Drops what is still scheduled on this screen, so that no callback fires while it fades out.
  unscheduleAllCallbacks();
  shell::changeToScreen(shell::screen_name::kParentsCorner, engine::TransitionKind::kFadeBlack,
                        kLanguageFadeSeconds);
}

// The pictures are read from the flags and not flipped, so they come out right wherever a flag was
// changed.
void ParentsCorner::showSoundSwitches() {
  musicSwitch->setTexture(isBG_Sound ? "pc_music_on.png" : "pc_music_off.png");
  effectsSwitch->setTexture(isEffect_Sound ? "pc_effects_on.png" : "pc_effects_off.png");
  voiceSwitch->setTexture(isVoice_Sound ? "pc_voice_on.png" : "pc_voice_off.png");
}

// For the rest of the day of a reset, the reset control undoes it.
void ParentsCorner::showResetOrUndo() {
  // onTouchBegan reads offeringUndo to decide between a tap that undoes and a hold that resets.
  // Setting it together with the picture and the words keeps what the control says and what it
  // does the same.
  offeringUndo = progress::canUndo(today);
  resetControl->setTexture(offeringUndo ? "pc_undo.png" : "pc_reset.png");
  resetCaption->setString(words(offeringUndo ? "corner.undo" : "corner.reset"));
  resetNote->setString(offeringUndo ? words("corner.reset_done") : std::string());
}

void ParentsCorner::showPaper() {
  paperLabel->setString(words(chosenPaper == sheets::Paper::kA4 ? "paper.a4" : "paper.us_letter"));
}

// --- Touches -----------------------------------------------------------

bool ParentsCorner::onTouchBegan(Touch* touch, Event* event) {
  Screen::onTouchBegan(touch, event);
  if (shell::isBusy(background)) return true;
  // A tap on the open panel, or on the board under it, only closes it; a
  // tap beside it closes it and goes on to what it touched.
  if (panel->shown()) {
    // Worked out before hide, while the panel is still open and can say whether the touch lies on
    // it.
    const bool onPanel = panel->contains(touchPoint) || board->letterAt(touchPoint) != 0;
    panel->hide();
    if (onPanel) return true;
  }
  // A control with a running action is passed over. The press pulse is such an action, so tapping
  // again during the pulse does not start the work twice.
  const auto hit = [this](const Sprite* control) {
    return control->getBoundingBox().containsPoint(touchPoint) &&
           control->getNumberOfRunningActions() == 0;
  };
  if (hit(homeControl)) {
    goHome();
  } else if (const int letter = board->letterAt(touchPoint)) {
    shell::playEffect(shell::sound::kTapButton);
    // The choice comes first: the caption reads it back from the board, and the panel then opens
    // for the same letter.
    board->choose(letter);
    showChosenLetter();
    panel->show(letter, history::readHistory(), engine::runtime::clock().dateOrder());
  } else if (hit(musicSwitch)) {
    press(musicSwitch, [this] {
      // The same rule as in Main_screen::toggleMusic: the track keeps running and only its volume
      // changes. As the flag is shared, the home screen shows this choice on its own button when
      // it is next built.
      isBG_Sound = !isBG_Sound;
      audio().setBackgroundMusicVolume(isBG_Sound ? shell::kMusicVolume : 0);
      showSoundSwitches();
    });
  } else if (hit(effectsSwitch)) {
    press(effectsSwitch, [this] {
      // The setter is given the wanted state, and showSoundSwitches then reads the flag back for
      // the picture. The voice switch works alike.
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
  } else if (languageControl->isVisible() && hit(languageControl)) {
    press(languageControl, [this] { switchLanguage(); });
  } else if (certificateControl->isVisible() && hit(certificateControl)) {
    press(certificateControl, [this] { printCertificate(); });
  } else if (offeringUndo && hit(resetControl)) {
    // An undo goes through press like the other controls, with no hold.
    press(resetControl, [this] { undoReset(); });
  } else if (!offeringUndo && resetControl->getBoundingBox().containsPoint(touchPoint) &&
             !resetHold.holding()) {
    // resetProgress runs only when the hold is completed. onTouchMoved keeps the hold told of the
    // finger's place, and onTouchEnded cancels it, so a short tap resets nothing.
    resetHold.start(
        *resetControl, shell::meanUnit(), [this] { resetProgress(); }, kRingStartShare);
  }
  return true;
}

void ParentsCorner::onTouchMoved(Touch* touch, Event* event) {
  Screen::onTouchMoved(touch, event);
  // Needs the touchPoint just updated by the base call.
  resetHold.fingerAt(touchPoint);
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
  // Leaving does not wait for the pulse as press would; the change starts now, and with input off
  // no second one can be asked for by touch.
  shell::switchOffInput();
  unscheduleAllCallbacks();
  shell::changeToScreen(shell::screen_name::kMainScreen, engine::TransitionKind::kSlideInL, 0.5f);
}

// The click, the pulse, and what the control does when the pulse is over
// (by then the finger has lifted, which a browser needs before it opens a
// tab).
void ParentsCorner::press(Sprite* control, std::function<void()> then) {
  shell::playEffect(kButtonSound);
  // The work runs at the end of the pulse and sees the state of that moment: if another letter is
  // chosen meanwhile, printChosenLetter prints the new one.
  control->runAction(shell::pressPulse(0.9f, 0, std::move(then)));
}

void ParentsCorner::printChosenLetter() {
  const int letter = board->chosen();
  // The paper's label is put into a std::string because %s needs terminated text; the temporary
  // lives until logInfo returns.
  engine::logInfo("practice sheet: letter %s on %s paper",
                  content::current().letter(letter).capital.c_str(),
                  std::string(sheets::paperLabel(chosenPaper)).c_str());
  engine::runtime::systemUi().openDocument(sheets::letterSheet(letter, chosenPaper),
                                           sheets::letterFileName(letter, chosenPaper));
}

void ParentsCorner::printOpenLetters() {
  // openLetters is what showProgress stored last, so the pages logged agree with the note on the
  // screen. The document itself does not depend on it.
  engine::logInfo("practice sheet: the whole alphabet on %s paper, open letters on pages %s",
                  std::string(sheets::paperLabel(chosenPaper)).c_str(),
                  sheets::pageRanges(openLetters).c_str());
  engine::runtime::systemUi().openDocument(sheets::alphabetSheet(chosenPaper),
                                           sheets::alphabetFileName(chosenPaper));
}

// Makes no check of its own: a tap gets here only while certificateControl is visible, which
// showProgress ties to every letter being open.
void ParentsCorner::printCertificate() {
  engine::logInfo("certificate on %s paper", std::string(sheets::paperLabel(chosenPaper)).c_str());
  engine::runtime::systemUi().openDocument(sheets::certificateSheet(chosenPaper),
                                           sheets::certificateFileName(chosenPaper));
}

void ParentsCorner::resetProgress() {
  // Saves the undo under today's date, the same value showResetOrUndo passes to canUndo below, so
  // the control can change to the undo straight away.
  progress::resetKeepingUndo(today);
  engine::logInfo("progress reset: only the first letter is open");
  shell::playEffect(shell::sound::kParticle);
  // While this pulse runs, hit refuses the control, so the undo cannot be tapped until it is over.
  resetControl->runAction(shell::pressPulse(1.1f));
  // Both calls are needed: this one redraws the board, the week line and the certificate or note,
  // the next one the reset control and its words.
  showProgress();
  showResetOrUndo();
}

void ParentsCorner::undoReset() {
  // When nothing could be undone only the log line is left out; the screen is still brought up to
  // date with what is stored.
  if (progress::undoReset(today)) engine::logInfo("progress reset undone");
  showProgress();
  showResetOrUndo();
}
