// The files each screen reads, recorded while every screen plays every
// letter, are all in the asset build's atlas/screens.tsv under that screen
// (the web page fetches a screen's files from that list before showing it),
// and the font has a glyph for every character any label shows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/screen_catalog.h"
#include "engine/core/director.h"
#include "engine/core/transition.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/label.h"
#include "engine/render/texture_cache.h"
#include "platform/headless/runner.h"
#include "platform/headless/scene_walk.h"
#include "platform/headless/virtual_clock.h"
#include "shell/globals.h"
#include "shell/screen.h"
#include "shell/screen_catalog.h"
#include "shell/screen_names.h"
#include "tests/support/test_runtime.h"

namespace {

using engine::Director;

constexpr int kLetters = 26;

using ScreenFiles = std::map<std::string, std::set<std::string>>;

ScreenFiles readScreenFiles(const std::string& path) {
  ScreenFiles files;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "screen\tfile") << path;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) files[line.substr(0, tab)].insert(line.substr(tab + 1));
  }
  return files;
}

bool isSound(const std::string& file) {
  return file.size() > 4 && file.compare(file.size() - 4, 4, ".mp3") == 0;
}

// The screens a read may be for: the one whose scene is being built, else
// the running one (both sides of a transition while it runs).
// Files read at launch, before any scene, come with the first screen's.
std::vector<std::string> screensReading() {
  if (!shell::screenBeingBuilt().empty()) return {std::string(shell::screenBeingBuilt())};
  const engine::Scene* running = Director::instance().getRunningScene();
  if (!running) return {std::string(shell::screen_name::kSplashScreen)};
  if (auto* transition = dynamic_cast<const engine::TransitionScene*>(running)) {
    std::vector<std::string> sides;
    for (const engine::Scene* side : {transition->inScene(), transition->outScene()}) {
      if (side) sides.push_back(side->getName());
    }
    return sides;
  }
  return {running->getName()};
}

class ScreenFilesRun {
 public:
  explicit ScreenFilesRun(const ScreenFiles& listed) : listed_(listed) {}

  // A fresh game (empty caches, so every file is read again) that starts on
  // `screen` and gets a tap on the home screen's more-games control, a grid
  // of taps and a few drags.
  void play(std::string_view screen, int letter) {
    testing_support::TestRuntime runtime([this](engine::runtime::Services& services) {
      services.view = std::make_unique<engine::View>("Brightpath", engine::Size{1024, 768});
      services.clock = &clock_;
    });
    Director& director = Director::instance();
    director.assets().setReadHook([this](const std::string& file) { noteRead(file); });
    AppDelegate delegate;
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    which_alphabate_select = letter;
    if (shell::activityLevel(screen) > 0) which_level = shell::activityLevel(screen);
    director.replaceScene(shell::createSceneNamed(screen));
    // The home screen takes touches 2.9 s after it shows; its more-games
    // control opens the parental gate, whose tiles the grid then taps.
    frames(180);
    tap(383, 130);
    frames(60);
    for (float y : {650.f, 500.f, 384.f, 250.f, 130.f}) {
      for (float x : {120.f, 340.f, 512.f, 680.f, 900.f}) tap(x, y);
    }
    for (float y : {550.f, 400.f, 250.f}) drag({150, y}, {870, y});
    frames(60);
  }

  const std::map<std::string, std::set<std::string>>& unlisted() const { return unlisted_; }
  const std::set<std::string>& labelTexts() const { return labelTexts_; }
  const std::set<std::string>& fontsRead() const { return fontsRead_; }

 private:
  void noteRead(const std::string& file) {
    if (isSound(file)) return;
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ttf") == 0) fontsRead_.insert(file);
    const std::vector<std::string> screens = screensReading();
    for (const std::string& screen : screens) {
      auto it = listed_.find(screen);
      if (it != listed_.end() && it->second.contains(file)) return;
    }
    std::string who;
    for (const std::string& screen : screens) who += (who.empty() ? "" : " or ") + screen;
    unlisted_[who.empty() ? "(no screen)" : who].insert(file);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock_.setElapsed(double(++frame_) * platform::headless::kFrameSeconds);
      Director::instance().mainLoop(float(platform::headless::kFrameSeconds));
      noteLabels();
    }
  }

  void noteLabels() {
    const engine::Scene* scene = Director::instance().getRunningScene();
    if (!scene) return;
    platform::headless::walkScene(*scene, [this](const platform::headless::WalkedNode& walked) {
      if (auto* label = dynamic_cast<const engine::render::Label*>(&walked.node)) {
        labelTexts_.insert(label->getFontFile() + "\t" + label->getString());
      }
    });
  }

  // Window coordinates from design units (origin bottom-left).
  static engine::Vec2 window(engine::Vec2 design) { return {design.x, 768 - design.y}; }

  void tap(float x, float y) {
    engine::input::dispatcher().touchBegan(0, window({x, y}));
    frames(1);
    engine::input::dispatcher().touchEnded(0, window({x, y}));
    frames(12);
  }

  void drag(engine::Vec2 from, engine::Vec2 to) {
    engine::input::dispatcher().touchBegan(0, window(from));
    constexpr int kSteps = 30;
    for (int i = 1; i <= kSteps; ++i) {
      const float f = float(i) / kSteps;
      engine::input::dispatcher().touchMoved(
          0, window({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}));
      frames(1);
    }
    engine::input::dispatcher().touchEnded(0, window(to));
    frames(6);
  }

  const ScreenFiles& listed_;
  platform::headless::VirtualClock clock_{1767225600, 1};
  long frame_ = 0;
  std::map<std::string, std::set<std::string>> unlisted_;
  std::set<std::string> labelTexts_;
  std::set<std::string> fontsRead_;
};

std::string describe(const std::map<std::string, std::set<std::string>>& unlisted) {
  std::string text;
  for (const auto& [screen, files] : unlisted) {
    text += screen + ":";
    for (const std::string& file : files) text += " " + file;
    text += "\n";
  }
  return text;
}

TEST(ScreenFiles, EveryFileAScreenReadsIsListedForItAndEveryLabelHasItsGlyphs) {
  app::installScreenCatalog();
  const ScreenFiles listed =
      readScreenFiles(std::string(BRIGHTPATH_ASSET_DIR) + "/atlas/screens.tsv");
  for (std::string_view screen : shell::knownScreens()) {
    EXPECT_TRUE(listed.contains(std::string(screen))) << screen << " has no files listed";
  }

  ScreenFilesRun run(listed);
  for (std::string_view screen : shell::knownScreens()) {
    const bool perLetter = shell::activityLevel(screen) > 0;
    for (int letter = 1; letter <= (perLetter ? kLetters : 1); ++letter) run.play(screen, letter);
  }
  EXPECT_TRUE(run.unlisted().empty()) << "read but not listed in atlas/screens.tsv:\n"
                                      << describe(run.unlisted());

  // The home screen's parental gate shows the game's only labels.
  ASSERT_FALSE(run.labelTexts().empty()) << "no label was shown; the taps missed the gate";
  engine::AssetLocator assets;
  assets.setRoot(BRIGHTPATH_ASSET_DIR);
  engine::render::GlyphCache glyphs(assets);
  for (const std::string& entry : run.labelTexts()) {
    const size_t tab = entry.find('\t');
    const std::string file = entry.substr(0, tab), text = entry.substr(tab + 1);
    const engine::render::Font* font = glyphs.font(file);
    ASSERT_NE(font, nullptr) << file;
    for (size_t pos = 0; pos < text.size();) {
      const uint32_t codepoint = engine::render::nextCodepoint(text, pos);
      EXPECT_NE(font->glyphIndex(codepoint), 0)
          << file << " has no glyph for U+" << std::hex << codepoint << " of \"" << text << "\"";
    }
  }
}

}  // namespace
