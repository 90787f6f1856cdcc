/*
 * Feeds touches and key releases straight into the dispatcher and checks which listeners hear them
 * and in what order. Listeners hang on nodes of a small running scene, and their callbacks append
 * to a shared log that each test compares as a whole. What a touch's began callback returns
 * decides whether that listener hears the rest of the touch. The Director matters throughout: its
 * running scene decides which nodes count, and its input switch decides whether events are
 * delivered.
 */
#include "engine/input/event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"

namespace {

using engine::Director;
using engine::Node;
using engine::input::Event;
using engine::input::EventListenerKeyboard;
using engine::input::EventListenerTouchOneByOne;
using engine::input::Touch;

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::reset();
    auto scene = engine::Scene::create();
    sceneRoot = scene.get();
    // The nodes are added in the order back, front, middle, but their z orders are 0, 5 and 1, so
    // a dispatcher that went by the order of adding would fail the tests.
    back = scene->addChild(Node::create(), 0);
    front = scene->addChild(Node::create(), 5);
    middle = scene->addChild(Node::create(), 1);
    Director::instance().runWithScene(std::move(scene));
  }
  void TearDown() override { Director::destroy(); }

  // A listener that logs "<name> <phase>" and claims began when asked to.
  void listen(Node* node, const std::string& name, bool claim = true) {
    auto l = std::make_unique<EventListenerTouchOneByOne>();
    l->onTouchBegan = [=, this](Touch*, Event*) {
      log.push_back(name + " began");
      // True claims the touch, so this listener also gets its moved and ended; after false it
      // hears no more of that touch.
      return claim;
    };
    l->onTouchMoved = [=, this](Touch*, Event*) { log.push_back(name + " moved"); };
    l->onTouchEnded = [=, this](Touch*, Event*) { log.push_back(name + " ended"); };
    dispatcher().addEventListenerWithSceneGraphPriority(std::move(l), node);
  }
  static engine::input::EventDispatcher& dispatcher() { return engine::input::dispatcher(); }

  Node* sceneRoot = nullptr;
  Node* back = nullptr;
  Node* middle = nullptr;
  Node* front = nullptr;
  std::vector<std::string> log;
};

TEST_F(DispatchTest, FrontMostFirstWithoutSwallowingAndClaimantsGetTheRest) {
  listen(back, "back");
  listen(front, "front");
  // Middle declines, so it logs "middle began" and nothing more. Front's claim does not keep the
  // touch from middle and back.
  listen(middle, "middle", /*claim=*/false);
  dispatcher().touchBegan(0, {10, 10});
  dispatcher().touchMoved(0, {12, 12});
  dispatcher().touchEnded(0, {12, 12});
  EXPECT_EQ(log,
            (std::vector<std::string>{"front began", "middle began", "back began", "front moved",
                                      "back moved", "front ended", "back ended"}));
}

TEST_F(DispatchTest, OneFingerAtATime) {
  listen(front, "front");
  dispatcher().touchBegan(1, {10, 10});
  // Finger 1 is still down, so finger 2 is ignored from began to ended. Once finger 1 lifts,
  // finger 2 can begin afresh, which gives the second "front began".
  dispatcher().touchBegan(2, {20, 20});
  dispatcher().touchMoved(2, {21, 21});
  dispatcher().touchEnded(2, {21, 21});
  dispatcher().touchEnded(1, {10, 10});
  dispatcher().touchBegan(2, {20, 20});
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "front ended", "front began"}));
}

// Events that arrive while dispatch is off are dropped, but a touch that
// went down then does not block the next one.
TEST_F(DispatchTest, SwitchedOffDropsEverythingAndKeepsTheFingerBookkeeping) {
  listen(front, "front");
  int keys = 0;
  auto k = std::make_unique<EventListenerKeyboard>();
  k->onKeyReleased = [&](int, Event*) { ++keys; };
  dispatcher().addEventListenerWithSceneGraphPriority(std::move(k), front);

  dispatcher().touchBegan(0, {10, 10});
  Director::instance().setInputEnabled(false);
  dispatcher().touchMoved(0, {11, 11});
  dispatcher().keyReleased(6);
  // Front never hears this release, but the dispatcher must still note that finger 0 is up, or
  // finger 2 below would be ignored as a second finger.
  dispatcher().touchEnded(0, {11, 11});
  dispatcher().touchBegan(1, {10, 10});
  Director::instance().setInputEnabled(true);
  // Finger 1 went down while input was off, so nobody claimed it, and its release logs nothing
  // even though input is on again.
  dispatcher().touchEnded(1, {10, 10});
  dispatcher().touchBegan(2, {10, 10});
  dispatcher().keyReleased(6);
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "front began"}));
  EXPECT_EQ(keys, 1);
}

TEST_F(DispatchTest, AListenerMayRemoveItsOwnNodeWhileHandling) {
  auto l = std::make_unique<EventListenerTouchOneByOne>();
  l->onTouchBegan = [this](Touch*, Event*) {
    // The node leaves the scene in the middle of the dispatch, yet this callback runs on to its
    // end and back still gets the same touch.
    front->removeFromParent();
    log.push_back("front began");
    return true;
  };
  l->onTouchEnded = [this](Touch*, Event*) { log.push_back("front ended"); };
  dispatcher().addEventListenerWithSceneGraphPriority(std::move(l), front);
  listen(back, "back");
  dispatcher().touchBegan(0, {1, 1});
  Director::instance().mainLoop(1.0f / 60);  // the node is destroyed here
  // Front claimed the touch but its node is gone, so only back hears the end. The fixture's front
  // pointer dangles from here on.
  dispatcher().touchEnded(0, {1, 1});
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "back began", "back ended"}));
}

TEST_F(DispatchTest, NodesOutsideTheRunningSceneHearNothing) {
  auto detached = Node::create();
  listen(detached.get(), "detached");
  listen(back, "back");
  dispatcher().touchBegan(0, {1, 1});
  EXPECT_EQ(log, (std::vector<std::string>{"back began"}));
}

}  // namespace
