// The home screen as a child meets it after the splash: the opening, the
// three buttons, the music switch and the gate in front of everything.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "shell/globals.h"
#include "shell/screen_catalog.h"
#include "tests/game/front_screens_fixture.h"
#include "tests/support/in_process_run.h"

namespace {

using namespace front_screens;
using testing_support::findNode;
using testing_support::runGame;

// Design x on the home layer to x on the screen.
double squeezed(double x) { return 512 + (x - 512) * 0.8; }

constexpr double kWide = 2.6 * 44;  // the wide-screen offset of a landscape window

TEST(HomeScreen, TheOpeningBringsEveryPieceToItsPlace) {
  struct Case {
    const char* startImage;  // the image at the start
    const char* endImage;    // and once in place
    double x0, y0, x1, y1;   // design units on the home layer
    double scale0;
  };
  const Case cases[] = {
      {"hs_obj_1.png", "hs_obj_1.png", 973 + 1024 + kWide, 194, 973 + kWide, 194, 1},
      {"hs_obj_2.png", "hs_obj_2.png", 63 - 1024 - kWide, 334, 63 - kWide, 334, 1},
      {"hs_obj_3.png", "hs_obj_3.png", 101 - kWide, 656, 101 - kWide, 656, 0},
      {"hs_obj_4.png", "hs_obj_4.png", 136 - kWide, 78, 136 - kWide, 78, 0},
      {"hs_obj_5.png", "hs_obj_5.png", 906 + kWide, 686, 906 + kWide, 686, 0},
      // The blinking pair: the first image for 0.3 s, then the second.
      {"hs_obj_6.png", "hs_obj_6_1.png", 207 - 1024 - kWide, 327, 207 - kWide, 327, 1},
      {"hs_obj_7.png", "hs_obj_7_1.png", 893 + 1024 + kWide, 326, 893 + kWide, 326, 1},
      {"hs_play.png", "hs_play.png", 503, 335 + 1024, 503, 335, 1},
      {"hs_moregames.png", "hs_moregames.png", 351, 130 + 1024, 351, 130, 1},
      {"hs_soundOn.png", "hs_soundOn.png", 665, 130 + 1024, 665, 130, 1},
  };
  // Before anything moves, once the title has grown, and at rest when
  // touches begin to count.
  const RunResult run = runGame(Script()
                                    .at(kHomeShown + 0.95)
                                    .then("dump")
                                    .at(kHomeShown + 2.45)
                                    .then("dump")
                                    .at(kHomeReady)
                                    .then("dump")
                                    .text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_TRUE(run.ofKind("asset_missing").empty());
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 3u);
  for (const Case& c : cases) {
    const JsonValue* start = findNode(*dumps[0], "image", c.startImage);
    const JsonValue* end = findNode(*dumps[2], "image", c.endImage);
    ASSERT_NE(start, nullptr) << c.startImage;
    ASSERT_NE(end, nullptr) << c.endImage;
    EXPECT_NEAR((*start)["pos"][0].asNumber(), squeezed(c.x0), 0.01) << c.startImage;
    EXPECT_NEAR((*start)["pos"][1].asNumber(), c.y0, 0.01) << c.startImage;
    EXPECT_EQ((*start)["scale"][1].asNumber(), c.scale0) << c.startImage;
    EXPECT_NEAR((*end)["pos"][0].asNumber(), squeezed(c.x1), 0.01) << c.endImage;
    EXPECT_NEAR((*end)["pos"][1].asNumber(), c.y1, 0.01) << c.endImage;
  }

  const JsonValue* title = findNode(*dumps[0], "image", "hs_title.png");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ((*title)["scale"][0].asNumber(), 0);
  EXPECT_NEAR((*findNode(*dumps[1], "image", "hs_title.png"))["scale"][0].asNumber(), 1, 1e-6);

  // The wide-screen squeeze, and the background widened to cover it.
  const JsonValue* layer = findNode(*dumps[2], "type", "Layer");
  EXPECT_EQ((*layer)["scale"][0].asNumber(), 0.8);
  const JsonValue* background = findNode(*dumps[2], "image", "hs_bg.png");
  EXPECT_EQ((*background)["scale"][0].asNumber(), 1.3);
  EXPECT_NEAR((*background)["world_box"][2].asNumber(), 1024 * 1.04, 0.01);
  // The burst waits for Play; the buttons run one action each.
  const JsonValue* burst = findNode(*dumps[2], "file", "mapSelection.plist");
  ASSERT_NE(burst, nullptr);
  EXPECT_FALSE((*burst)["active"].asBool());
  for (const char* button : {"hs_play.png", "hs_moregames.png", "hs_soundOn.png"}) {
    EXPECT_EQ((*findNode(*dumps[2], "image", button))["actions"].asNumber(), 1) << button;
  }
}

// The ball and the ladybug stand close to the right and left edges: whole
// at rest and at the widest point of their squash (1.2 across, 0.5 s into it).
TEST(HomeScreen, TheDecorationsStayWithinTheScreen) {
  const double squashWidest = kHomeShown + 2 + 0.5 + 0.3 + 0.5 + 0.5;
  const RunResult run =
      runGame(Script().at(kHomeReady).then("dump").at(squashWidest).then("dump").text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  // (The sun, the daisy and the star are still spinning then.)
  const std::vector<std::string> atRest = {"hs_obj_1.png",   "hs_obj_2.png", "hs_obj_6_1.png",
                                           "hs_obj_7_1.png", "hs_title.png", "hs_grownups.png"};
  const std::vector<std::string> squashed = {"hs_obj_1.png", "hs_obj_2.png"};
  for (const auto& [dump, images] : {std::pair{dumps[0], atRest}, std::pair{dumps[1], squashed}}) {
    for (const std::string& image : images) {
      const JsonValue* node = findNode(*dump, "image", image);
      ASSERT_NE(node, nullptr) << image;
      const JsonValue& box = (*node)["world_box"];
      EXPECT_GE(box[0].asNumber(), 0) << image;
      EXPECT_LE(box[0].asNumber() + box[2].asNumber(), 1024) << image;
      EXPECT_GE(box[1].asNumber(), 0) << image;
      EXPECT_LE(box[1].asNumber() + box[3].asNumber(), 768) << image;
    }
  }
  const JsonValue* ball = findNode(*dumps[1], "image", "hs_obj_1.png");
  EXPECT_NEAR((*ball)["scale"][0].asNumber(), 1.2, 0.01) << "caught at the squash's widest";
}

TEST(HomeScreen, PlayCountsOnlyOnceTheOpeningIsOverAndLeadsToTheLevelIntro) {
  Script script;
  script.at(kHomeShown + 0.5).tap(kPlay).at(kHomeShown + 1.6).tap(kPlay);
  script.at(kHomeReady - 2 * kFrame).tap(kPlay).at(kHomeReady);
  const double tap = script.now();
  script.then(std::string("down ") + kPlay).then("dump").then(std::string("up ") + kPlay);
  script.wait(0.1).tap(kPlay).wait(2);
  const RunResult run = runGame(script.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  const auto clicks = audioEvents(run, "effect", "play button.mp3");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_NEAR(timeOf(clicks[0]), tap, kFrame / 2);
  const auto bursts = audioEvents(run, "effect", "particle 1.mp3");
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(timeOf(bursts[0]), tap, kFrame / 2);

  // The burst fires where Play stands.
  const JsonValue* burst = findNode(*run.lastDump(), "file", "mapSelection.plist");
  const JsonValue* play = findNode(*run.lastDump(), "image", "hs_play.png");
  EXPECT_TRUE((*burst)["active"].asBool());
  EXPECT_EQ((*burst)["pos"].text(), (*play)["pos"].text());

  // Input goes off with the tap and comes back when the flip has ended.
  const auto inputs = run.ofKind("input");
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_FALSE((*inputs[0])["enabled"].asBool());
  EXPECT_NEAR(timeOf(inputs[0]), tap, kFrame / 2);
  EXPECT_TRUE((*inputs[2])["enabled"].asBool());
  const auto transitions = run.ofKind("transition");
  ASSERT_EQ(transitions.size(), 1u);
  EXPECT_EQ((*transitions[0])["kind"].asString(), "flip_x");
  EXPECT_EQ((*transitions[0])["duration"].asNumber(), 1);
  EXPECT_NEAR(timeOf(transitions[0]), tap + 0.4, 1.5 * kFrame);
  const JsonValue* intro = sceneShown(run, "SplashScreenForLevel");
  EXPECT_NEAR(timeOf(intro), tap + 1.4, 1.5 * kFrame);
  EXPECT_NEAR(timeOf(inputs[2]), timeOf(intro), 1e-6);
}

struct BounceCase {
  const char* name;
  const char* button;
};

class HomeButtonBounce : public ::testing::TestWithParam<BounceCase> {};

// A second tap while the button still shrinks and grows from the first is
// not taken.
TEST_P(HomeButtonBounce, ATapDuringTheBounceIsIgnored) {
  const std::string button = GetParam().button;
  const RunResult run = runGame(Script()
                                    .at(kHomeReady + 0.1)
                                    .tap(button)
                                    .wait(0.15)
                                    .tap(button)
                                    .wait(0.1)
                                    .tap(button)
                                    .wait(0.5)
                                    .then("dump")
                                    .text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(audioEvents(run, "effect", "Other button.mp3").size(), 1u);
  EXPECT_EQ(audioEvents(run, "music_volume").size(), button == kSound ? 2u : 1u);
  EXPECT_EQ(nodesWithImage(*run.lastDump(), "parentcontrol_Bg.png").size(),
            button == kMoreGames ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(MoreGamesAndSound, HomeButtonBounce,
                         ::testing::Values(BounceCase{"MoreGames", kMoreGames},
                                           BounceCase{"Sound", kSound}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HomeScreen, TheSoundButtonSwitchesTheVolumeAtOnceWhileTheMusicPlaysOn) {
  Script script;
  script.at(kHomeReady + 0.1);
  const double off = script.now();
  script.tap(kSound).wait(0.3).then("dump").wait(0.3);
  const double on = script.now();
  script.tap(kSound).wait(0.5).then("dump");
  const RunResult run = runGame(script.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  // The music starts 0.5 s into the home screen, once, looping.
  const auto music = audioEvents(run, "music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ((*music[0])["file"].asString(), "BG_MUSIC.mp3");
  EXPECT_TRUE((*music[0])["loop"].asBool());
  EXPECT_NEAR(timeOf(music[0]), kHomeShown + 0.5, kFrame);
  const auto effectsVolumes = audioEvents(run, "effects_volume");
  ASSERT_EQ(effectsVolumes.size(), 1u);
  EXPECT_EQ((*effectsVolumes[0])["value"].asNumber(), 0.4);
  EXPECT_TRUE(audioEvents(run, "stop_music").empty());

  const auto volumes = audioEvents(run, "music_volume");
  ASSERT_EQ(volumes.size(), 3u);
  EXPECT_NEAR((*volumes[0])["value"].asNumber(), 0.2, 1e-6);
  EXPECT_EQ((*volumes[1])["value"].asNumber(), 0);
  EXPECT_NEAR(timeOf(volumes[1]), off, kFrame / 2);
  EXPECT_NEAR((*volumes[2])["value"].asNumber(), 0.2, 1e-6);
  EXPECT_NEAR(timeOf(volumes[2]), on, kFrame / 2);

  const auto dumps = run.ofKind("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_NE(findNode(*dumps[0], "image", "hs_soundOff.png"), nullptr);
  EXPECT_EQ(findNode(*dumps[0], "image", "hs_soundOn.png"), nullptr);
  EXPECT_NE(findNode(*dumps[1], "image", "hs_soundOn.png"), nullptr);
}

TEST(HomeScreen, WhileTheGateIsOpenTheHomeButtonsDoNothing) {
  // Play between the gate's two rows of tiles, where no gate control lies.
  const std::string playBesideTheTiles = "505 305";
  const RunResult run = runGame(Script()
                                    .at(kHomeReady + 0.1)
                                    .tap(kMoreGames)
                                    .wait(0.6)
                                    .tap(kSound)
                                    .wait(0.6)
                                    .tap(kMoreGames)
                                    .wait(0.6)
                                    .tap(playBesideTheTiles)
                                    .wait(2)
                                    .then("dump")
                                    .text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(audioEvents(run, "effect").size(), 1u);  // the More games click alone
  EXPECT_EQ(audioEvents(run, "music_volume").size(), 1u);
  EXPECT_TRUE(run.ofKind("transition").empty());
  EXPECT_TRUE(run.ofKind("input").empty());
  EXPECT_EQ(nodesWithImage(*run.lastDump(), "parentcontrol_Bg.png").size(), 1u);
  EXPECT_NE(findNode(*run.lastDump(), "image", "hs_soundOn.png"), nullptr);
}

TEST(HomeScreen, TheHomeScreenAnswersAgainOnceTheGateIsCancelled) {
  const RunResult open =
      runGame(Script().at(kHomeReady + 0.1).tap(kMoreGames).wait(0.6).then("dump").text());
  ASSERT_EQ(open.exitStatus, 0) << open.errorOutput;
  const JsonValue* cancel = findNode(*open.lastDump(), "image", "parentalcontrol_Cancel.png");
  ASSERT_NE(cancel, nullptr);

  const RunResult run = runGame(Script()
                                    .at(kHomeReady + 0.1)
                                    .tap(kMoreGames)
                                    .wait(0.6)
                                    .tap(placeOf(*cancel))
                                    .wait(0.4)
                                    .tap(kSound)
                                    .wait(0.5)
                                    .then("dump")
                                    .text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(audioEvents(run, "effect", "tap button.mp3").size(), 1u);
  EXPECT_TRUE(nodesWithImage(*run.lastDump(), "parentcontrol_Bg.png").empty());
  EXPECT_EQ(audioEvents(run, "effect", "Other button.mp3").size(), 2u);
  EXPECT_NE(findNode(*run.lastDump(), "image", "hs_soundOff.png"), nullptr);
}

TEST(HomeScreen, TheBannerIsHiddenAndTheBackKeyAsksForTheExitDialogAtAnyTime) {
  Script script;
  script.at(1).then("key back");  // the splash has no key handling
  script.at(kHomeShown + 1).then("key back").then("key 7");
  script.at(kHomeReady + 0.1).tap(kMoreGames).wait(0.5).then("key back").wait(0.5);
  const RunResult run = runGame(script.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  const auto ads = run.ofKind("ads");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ((*ads[0])["op"].asString(), "hide_banner");
  EXPECT_NEAR(timeOf(ads[0]), kHomeShown, kFrame / 2);
  // During the opening, and with the gate open, without a sound.
  const auto host = run.ofKind("host");
  ASSERT_EQ(host.size(), 2u);
  for (const JsonValue* call : host) EXPECT_EQ((*call)["op"].asString(), "AlertDialougeBox");
  EXPECT_NEAR(timeOf(host[0]), kHomeShown + 1, kFrame / 2);
  EXPECT_NEAR(timeOf(host[1]), kHomeReady + 0.1 + kFrame + 0.5, kFrame);
  EXPECT_EQ(audioEvents(run, "effect").size(), 1u);  // the More games click
  EXPECT_TRUE(run.ofKind("transition").empty());
}

// A home screen built while music is off, as when a child comes back to it
// from the level map: the button shows off, the volume is 0 from the start,
// and starting the music leaves it at 0.
TEST(HomeScreen, MusicSwitchedOffStaysOffOnTheNextHomeScreen) {
  isBG_Sound = false;
  AppDelegate::StartScreen start;
  start.name = "Main_screen";
  const RunResult run = testing_support::runInProcess(
      Script().wait(1).then("dump").at(kHomeReady - kHomeShown + 0.1).tap(kSound).wait(0.5).text(),
      start);
  const bool musicAfterwards = isBG_Sound;
  isBG_Sound = true;
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

  EXPECT_NE(findNode(*run.lastDump(), "image", "hs_soundOff.png"), nullptr);
  EXPECT_EQ(findNode(*run.lastDump(), "image", "hs_soundOn.png"), nullptr);
  const auto music = audioEvents(run, "music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_NEAR(timeOf(music[0]), 0.5, kFrame);
  const auto volumes = audioEvents(run, "music_volume");
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ((*volumes[0])["value"].asNumber(), 0);
  EXPECT_EQ(timeOf(volumes[0]), 0);
  // Only the child's tap brings it back.
  EXPECT_NEAR((*volumes[1])["value"].asNumber(), 0.2, 1e-6);
  EXPECT_GT(timeOf(volumes[1]), kHomeReady - kHomeShown);
  EXPECT_TRUE(musicAfterwards);
}

// More games, then Play before the gate has appeared: the gate opens on the
// home screen that is leaving. Once that screen is gone, the flag that
// holds the home screen's touches must be down again, or the next home
// screen would never answer.
TEST(HomeScreen, AGateOpeningAsTheHomeScreenLeavesDoesNotOutliveIt) {
  engine::Node probe;
  AppDelegate::StartScreen start;
  start.createScene = [&probe] {
    for (double t : {kHomeReady + 0.5, kHomeReady + 3}) {
      engine::Director::instance().scheduler().scheduleOnce(
          &probe, [](float) { engine::log("gate flag %d", int(isParentViewOpen)); }, float(t),
          false);
    }
    return shell::createSceneNamed(shell::firstScreenName());
  };
  const RunResult run = testing_support::runInProcess(
      Script().at(kHomeReady + 0.1).tap(kMoreGames).wait(0.1).tap(kPlay).wait(3.5).text(), start);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(audioEvents(run, "effect", "play button.mp3").size(), 1u);
  EXPECT_NE(sceneShown(run, "SplashScreenForLevel"), nullptr);
  std::vector<std::string> flags;
  for (const std::string& line : run.logLines()) {
    if (line.rfind("gate flag", 0) == 0) flags.push_back(line);
  }
  // Up while the old screen still shows under the flip, down once it is gone.
  EXPECT_EQ(flags, (std::vector<std::string>{"gate flag 1", "gate flag 0"}));
}

}  // namespace
