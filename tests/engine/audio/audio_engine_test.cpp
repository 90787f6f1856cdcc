// The audio rules every backend shares, checked over a device that writes
// down what it is asked to do.
#include "engine/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {

// Stands in for a real backend. Each call that would make or change sound appends one line to ops,
// so a test compares one list and checks the calls, their arguments and their order together. A
// call the engine keeps to itself shows up as a line that is not there.
class NotingDevice final : public AudioDevice {
 public:
  std::vector<std::string> ops;
  // Set by a test to act out a track running to its end; playMusic clears it. Since isMusicPlaying
  // is just its opposite, the device claims to be playing even before the first track and after
  // stopMusic.
  bool musicEnded = false;
  // Turns the device into one that does not read the asset folder, which changes how the engine
  // checks names before passing them on.
  bool byAddress = false;

  bool readsAssetFolder() const override { return !byAddress; }
  void playMusic(const std::string& file, bool loop) override {
    musicEnded = false;
    ops.push_back("music " + file + (loop ? " loop" : ""));
  }
  void stopMusic() override { ops.push_back("stop music"); }
  bool isMusicPlaying() const override { return !musicEnded; }
  void playEffect(EffectId id, const std::string& file, const EffectParams& params) override {
    ops.push_back("effect " + std::to_string(id) + " " + file +
                  (params.soundClass == SoundClass::kVoice ? " voice" : ""));
  }
  void stopEffect(EffectId id) override { ops.push_back("stop " + std::to_string(id)); }
  void stopAllEffects() override { ops.push_back("stop all"); }
  void setMusicVolume(float volume) override { ops.push_back("music volume " + text(volume)); }
  void setEffectsVolume(float volume) override { ops.push_back("effects volume " + text(volume)); }
  void setClassGain(SoundClass soundClass, float gain) override {
    ops.push_back(std::string(soundClass == SoundClass::kVoice ? "voice" : "effect") + " gain " +
                  text(gain));
  }

 private:
  // Volumes are written as whole percents, so 0.2f becomes "20" and the expected lines need no
  // float formatting. lround has no useful result for NaN, so the engine has to replace it before
  // calling the device.
  static std::string text(float v) { return std::to_string(int(std::lround(v * 100))); }
};

class AudioRules : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder);
    // Empty files are enough: the device only notes names and never opens them. Each temporary
    // stream creates its file and closes it at once.
    for (const char* name : {"a.mp3", "b.mp3", "song.mp3"}) std::ofstream(folder + "/" + name);
    assets.setRoot(folder);
    assets.setMissingHook([this](const std::string& file) { missing.push_back(file); });
    setLogSink([this](std::string_view line) { logs.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it is taken out before the fixture goes away. The missing
    // hook captures it too, but belongs to assets, which is a member here.
    setLogSink({});
    std::filesystem::remove_all(folder);
  }

  // One folder per test: ctest runs them side by side.
  const std::string folder = ::testing::TempDir() + "/audio_rules_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
  AssetLocator assets;
  NotingDevice device;
  // Members are built in the order they are declared, so assets and device must stay above audio,
  // which is constructed from them.
  AudioEngine audio{device, assets};
  std::vector<std::string> missing;
  std::vector<std::string> logs;
};

TEST(EffectIds, CountUpAndSkipZeroWhenTheyWrap) {
  EffectIdSequence fresh;
  EXPECT_EQ(fresh.next(), 1u);
  EXPECT_EQ(fresh.next(), 2u);
  // The constructor takes the last id given, not the next one: starting at kLastEffectId - 1, the
  // first call gives kLastEffectId and the second wraps to 1, leaving out 0.
  EffectIdSequence nearTheEnd(AudioDevice::kLastEffectId - 1);
  EXPECT_EQ(nearTheEnd.next(), AudioDevice::kLastEffectId);
  EXPECT_EQ(nearTheEnd.next(), 1u);
  EffectIdSequence pastTheEnd(std::numeric_limits<EffectId>::max());
  EXPECT_EQ(pastTheEnd.next(), 1u);
}

TEST_F(AudioRules, EveryEffectGetsAFreshIdAndAnyIdStopsHarmlessly) {
  const EffectId first = audio.playEffect("a.mp3");
  const EffectId second = audio.playEffect("a.mp3");
  // A file that is not in the folder still uses up an id and still reaches the device, as "effect
  // 3 absent.mp3".
  const EffectId absent = audio.playEffect("absent.mp3");
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, first);
  EXPECT_NE(absent, second);
  audio.stopEffect(first);
  // The engine does not filter ids: 0, which no effect ever gets, is handed on as "stop 0", so a
  // device has to put up with ids it does not know.
  audio.stopEffect(0);
  EXPECT_EQ(device.ops, (std::vector<std::string>{"effect 1 a.mp3", "effect 2 a.mp3",
                                                  "effect 3 absent.mp3", "stop 1", "stop 0"}));
}

TEST_F(AudioRules, TheSameMusicKeepsGoingUntilItHasEnded) {
  audio.playBackgroundMusic("song.mp3", true);
  // Asking for the track already playing adds no line to ops; restarting it would show a second
  // "music song.mp3 loop".
  audio.playBackgroundMusic("song.mp3", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  device.musicEnded = true;
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.playBackgroundMusic("song.mp3", false);  // ended: starts again
  // No "stop music" comes before "music b.mp3 loop": a device's playMusic must itself replace the
  // track that is playing.
  audio.playBackgroundMusic("b.mp3", true);      // another: replaces it
  audio.stopBackgroundMusic();
  audio.stopBackgroundMusic();  // nothing left to stop
  // The device still says it is playing here, as musicEnded is false, so this answer has to come
  // from the engine remembering that it stopped the music.
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(device.ops, (std::vector<std::string>{"music song.mp3 loop", "music song.mp3",
                                                  "music b.mp3 loop", "stop music"}));
}

TEST_F(AudioRules, VolumesAreClampedToZeroToOne) {
  struct Case {
    float asked, kept;
  };
  // Finite values go to the nearer bound, 7 to 1 and -1 to 0. Infinity becomes 0, not 1, so
  // clamping alone is not enough: values that are not finite need their own check.
  const Case cases[] = {{0.2f, 0.2f},
                        {7, 1},
                        {-1, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 0}};
  for (const Case& c : cases) {
    audio.setBackgroundMusicVolume(c.asked);
    audio.setEffectsVolume(c.asked);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), c.kept) << c.asked;
    EXPECT_EQ(audio.getEffectsVolume(), c.kept) << c.asked;
    // The cast truncates while the device rounds. Both give 20 for 0.2f, and a new case needs a
    // kept value on which they agree as well.
    const std::string percent = std::to_string(int(c.kept * 100));
    // ops grows over all the cases, so only its last two lines belong to this one, in the order of
    // the two setters above.
    EXPECT_EQ(device.ops.end()[-2], "music volume " + percent);
    EXPECT_EQ(device.ops.end()[-1], "effects volume " + percent);
  }
}

TEST_F(AudioRules, TheClassifierNamesEachEffectsClassAndEachClassHasItsGain) {
  audio.playEffect("a.mp3");  // no classifier yet: a plain effect
  audio.setClassifier([](const std::string& file) {
    return file == "b.mp3" ? SoundClass::kVoice : SoundClass::kEffect;
  });
  audio.playEffect("a.mp3");
  audio.playEffect("b.mp3");
  audio.setClassGain(SoundClass::kVoice, 0);
  audio.setClassGain(SoundClass::kEffect, 3);  // clamped like a volume
  EXPECT_EQ(audio.getClassGain(SoundClass::kVoice), 0);
  EXPECT_EQ(audio.getClassGain(SoundClass::kEffect), 1);
  EXPECT_EQ(device.ops,
            (std::vector<std::string>{"effect 1 a.mp3", "effect 2 a.mp3", "effect 3 b.mp3 voice",
                                      "voice gain 0", "effect gain 100"}));
}

TEST_F(AudioRules, AMissingFileIsReportedOnceAndStillAskedFor) {
  audio.playEffect("absent.mp3");
  audio.playEffect("absent.mp3");
  audio.playBackgroundMusic("no song.mp3", true);
  EXPECT_EQ(missing, (std::vector<std::string>{"absent.mp3", "no song.mp3"}));
  EXPECT_EQ(logs,
            (std::vector<std::string>{"asset missing: absent.mp3", "asset missing: no song.mp3"}));
  // Three requests make three lines in ops but only two reports, because the second request for
  // absent.mp3 is not reported again.
  EXPECT_EQ(device.ops.size(), 3u) << "the device plays nothing for them, the trace shows them";
}

TEST_F(AudioRules, ADeviceThatFetchesByAddressIsGivenOnlyAssetNames) {
  device.byAddress = true;
  // Without a folder to look in, a name that has no file is not reported as missing; only the form
  // of the name is checked.
  audio.playEffect("not/in/the/folder.mp3");  // the page fetches it and says if it fails
  // A rooted path, like one that climbs out with "..", is kept from the device and reported
  // through the missing hook. The caller still gets a nonzero id, as for any other effect.
  const EffectId id = audio.playEffect("/etc/passwd");
  audio.playBackgroundMusic("../outside.mp3", true);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(device.ops, (std::vector<std::string>{"effect 1 not/in/the/folder.mp3"}));
  EXPECT_EQ(missing, (std::vector<std::string>{"/etc/passwd", "../outside.mp3"}));
  EXPECT_EQ(logs.back(), "asset not a sound name: ../outside.mp3");
}

}  // namespace
}  // namespace engine::audio
