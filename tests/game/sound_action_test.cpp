/*
 * Runs a sound cue on a node in a live scene and checks when its sound starts and stops. The
 * fixture installs a recording audio device, then steps the director in frames of 1/60 s; the
 * device logs each play and stop with the current frame number. The tests compare that log with
 * the cue's duration, so no real sound or clock is involved.
 */
#include "shell/sound_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/director.h"
#include "tests/support/test_runtime.h"

namespace {

// Records plays and stops with the frame they happened in.
class RecordingAudio final : public engine::audio::NullAudioDevice {
 public:
  struct Op {
    std::string what;
    engine::audio::EffectId id;
    int frame;
  };
  std::vector<Op> ops;
  int frame = 0;

  void playEffect(engine::audio::EffectId id, const std::string&,
                  const engine::audio::EffectParams& params) override {
    EXPECT_FALSE(params.loop);
    EXPECT_EQ(params.pitch, 1.0f);
    EXPECT_EQ(params.pan, 0.0f);
    EXPECT_EQ(params.gain, 1.0f);
    ops.push_back({"play", id, frame});
  }
  void stopEffect(engine::audio::EffectId id) override { ops.push_back({"stop", id, frame}); }
};

class SoundCue : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.install([this](engine::runtime::Services& s) { s.audio = &audio; });
    auto scene = engine::Scene::create();
    node = scene->addChild(engine::Node::create());
    engine::Director::instance().runWithScene(std::move(scene));
  }
  // Shuts the runtime down while the audio member still exists, since the services hold a plain
  // pointer to it.
  void TearDown() override { engine::runtime::shutdown(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Counted before the loop runs, so the first step is frame 1 and frame 0 means a call made
      // before any step.
      ++audio.frame;
      engine::Director::instance().mainLoop(1.0f / 60);
    }
  }

  testing_support::TestRuntime runtime;
  RecordingAudio audio;
  engine::Node* node = nullptr;
};

TEST_F(SoundCue, IsCutAtItsDuration) {
  node->runAction(SoundAction::create("entry effect.mp3", 0.1f));
  frames(30);
  ASSERT_EQ(audio.ops.size(), 2u);
  EXPECT_EQ(audio.ops[0].what, "play");
  // Frame 0: runAction itself starts the sound, without waiting for a step.
  EXPECT_EQ(audio.ops[0].frame, 0);
  EXPECT_EQ(audio.ops[1].what, "stop");
  EXPECT_EQ(audio.ops[1].id, audio.ops[0].id);
  EXPECT_EQ(audio.ops[1].frame, 6);  // 0.1 s at 60 frames a second
}

TEST_F(SoundCue, DiscardingTheNodesActionsLeavesTheSoundPlaying) {
  node->runAction(SoundAction::create("entry effect.mp3", 1));
  frames(10);
  node->stopAllActions();
  // Two more seconds, well past the cue's 1 s, so a late stop would show up in the log.
  frames(120);
  ASSERT_EQ(audio.ops.size(), 1u);
  EXPECT_EQ(audio.ops[0].what, "play");
}

TEST_F(SoundCue, ACopyStartsWithoutAnIdAndPlaysItsOwnSound) {
  auto* cue = static_cast<SoundAction*>(node->runAction(SoundAction::create("a.mp3", 1)));
  frames(1);
  const engine::audio::EffectId first = cue->getID();
  EXPECT_NE(first, 0u);
  auto copy = cue->clone();
  auto* copyCue = static_cast<SoundAction*>(copy.get());
  EXPECT_EQ(copyCue->getID(), 0u);
  EXPECT_EQ(copyCue->getFileName(), "a.mp3");
  EXPECT_FLOAT_EQ(copyCue->duration(), 1);
  node->runAction(std::move(copy));
  // No frame has run since the copy was started, so its id must be set by runAction. The raw
  // pointer still works because the move only hands over ownership.
  EXPECT_NE(copyCue->getID(), 0u);
  EXPECT_NE(copyCue->getID(), first);
}

TEST_F(SoundCue, InASequenceStartsWhenTheSequenceReachesIt) {
  node->runAction(engine::actions::Sequence::create(engine::actions::DelayTime::create(0.25f),
                                                    SoundAction::create("swoosh.mp3", 0.24f)));
  frames(60);
  ASSERT_EQ(audio.ops.size(), 2u);
  EXPECT_EQ(audio.ops[0].frame, 15);
  EXPECT_EQ(audio.ops[1].what, "stop");
  // 0.24 s is 14.4 frames, so the stop is due at 29.4; the tolerance accepts frame 29 or 30.
  EXPECT_NEAR(audio.ops[1].frame, 15 + 0.24 * 60, 1.0);
}

TEST_F(SoundCue, RefusesANegativeDuration) { EXPECT_EQ(SoundAction::create("a.mp3", -1), nullptr); }

}  // namespace
