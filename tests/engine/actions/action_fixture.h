// A fresh director with one node in the running scene, stepped in frames of
// 1/60 s, and an action that records when it starts and stops.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace actions_test {

using namespace engine::actions;
using engine::Action;
using engine::actionAs;
using engine::ActionInstant;
using engine::ActionInterval;
using engine::FiniteTimeAction;
using engine::Vec2;

inline constexpr float kFrame = 1.0f / 60;

// Logs "start <name>" and "stop <name>"; otherwise a plain timed action.
class RecordingAction : public ActionInterval {
 public:
  static std::unique_ptr<RecordingAction> create(std::vector<std::string>& log, std::string name,
                                                 float duration) {
    auto action = std::make_unique<RecordingAction>(log, std::move(name));
    if (!action->initWithDuration(duration)) return nullptr;
    return action;
  }
  RecordingAction(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}

  std::unique_ptr<Action> clone() const override { return create(log_, name_, duration()); }
  std::unique_ptr<Action> reverse() const override { return clone(); }
  void startWithTarget(engine::Node* target) override {
    ActionInterval::startWithTarget(target);
    log_.push_back("start " + name_);
  }
  void stop() override {
    ActionInterval::stop();
    log_.push_back("stop " + name_);
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override { freshScene(); }
  void TearDown() override { engine::Director::destroy(); }

  // A new director whose running scene holds one node.
  void freshScene() {
    engine::Director::reset();
    auto scene = engine::Scene::create();
    node = scene->addChild(engine::Node::create());
    engine::Director::instance().runWithScene(std::move(scene));
  }

  static void frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) engine::Director::instance().mainLoop(dt);
  }
  // Frames until the node has no running action; -1 if that takes longer
  // than `limit` frames.
  int framesUntilIdle(int limit = 10000) {
    for (int frame = 1; frame <= limit; ++frame) {
      frames(1);
      if (node->getNumberOfRunningActions() == 0) return frame;
    }
    return -1;
  }

  engine::Node* node = nullptr;
};

}  // namespace actions_test
