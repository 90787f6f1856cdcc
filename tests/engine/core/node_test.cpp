/*
 * Checks nodes alone and in trees: their geometry, drawing order, timers, removal and the log line
 * for a missing action. The geometry tests build nodes without a running scene and compare boxes
 * or points with hand-worked numbers. Tests that depend on time or on deferred removal give a
 * scene to the director and step its main loop by 1/60 s. Each test starts from a reset director
 * and destroys it at the end, so no scene is carried over to the next.
 */
#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Director::reset(); }
  void TearDown() override { engine::Director::destroy(); }
};

// A factory that refused its parameters hands runAction nothing: one line
// names the node, and nothing runs.
TEST_F(NodeTest, RunningNoActionSaysWhichNode) {
  std::vector<std::string> lines;
  engine::setLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
  auto scene = engine::Scene::create();
  scene->setName("Main_screen");
  // Left unnamed, so its log line begins with the type alone, where the scene's has type and name.
  Node* plain = scene->addChild(Node::create());
  EXPECT_EQ(scene->runAction(nullptr), nullptr);
  EXPECT_EQ(plain->runAction(nullptr), nullptr);
  // Replaces the sink that refers to the local lines; a later log call would otherwise write to a
  // vector that no longer exists.
  engine::setLogSink({});
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Scene Main_screen: no action to run (its factory made none)",
                                      "Node: no action to run (its factory made none)"}));
  EXPECT_EQ(plain->getNumberOfRunningActions(), 0);
}

// Compares the lower left corner and the size within 0.001, since rotation and scaling leave
// rounding errors. The text in what tells which table row failed.
void expectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3) << what;
  EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3) << what;
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

// The anchor is a fraction of the content size and is the point that lands on the position. Scaled
// by (2, 0.5) about its centre, the content measures 200 x 25, so its corner is at 200 - 100 = 100
// and 100 - 12.5 = 87.5. A mirrored node reaches left from x 200 to 100, yet its box keeps a
// positive width. A clockwise quarter turn swaps the sides and puts the box below the origin.
TEST_F(NodeTest, BoundingBoxFollowsPositionAnchorScaleAndRotation) {
  struct Case {
    const char* name;
    Vec2 position, anchor;
    float scaleX, scaleY, rotation;
    Rect box;
  };
  // A 100 x 50 content rectangle.
  const Case cases[] = {
      {"anchor at origin", {10, 20}, {0, 0}, 1, 1, 0, {10, 20, 100, 50}},
      {"centred", {200, 100}, {0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
      {"scaled about the anchor", {200, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, {100, 87.5f, 200, 25}},
      {"mirrored", {200, 100}, {0, 0}, -1, 1, 0, {100, 100, 100, 50}},
      {"quarter turn clockwise", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
      {"top-centre anchor", {512, 700}, {0.5f, 1}, 1, 1, 0, {462, 650, 100, 50}},
      {"zero scale", {30, 40}, {0.5f, 0.5f}, 0, 0, 0, {30, 40, 0, 0}},
  };
  for (const Case& c : cases) {
    auto node = Node::create();
    node->setContentSize({100, 50});
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    expectRect(node->getBoundingBox(), c.box, c.name);
  }
}

TEST_F(NodeTest, ContainsPointIncludesTheEdges) {
  const Rect box{10, 10, 20, 20};
  struct Case {
    Vec2 point;
    bool inside;
  };
  // The far edge is 10 + 20 = 30 and belongs to the box, corner included; a hundredth beyond
  // either side does not.
  for (const Case c : {Case{{10, 10}, true}, Case{{30, 30}, true}, Case{{20, 30}, true},
                       Case{{30.01f, 20}, false}, Case{{9.99f, 20}, false}}) {
    EXPECT_EQ(box.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
  }
}

// A layer scales about its centre while its position stays at the origin.
TEST_F(NodeTest, ALayerSqueezesTowardsItsCentreAndConvertsBack) {
  auto layer = std::make_unique<engine::Layer>();
  ASSERT_TRUE(layer->init());
  layer->setScaleX(0.8f);
  EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
  const Vec2 world = layer->convertToWorldSpace({0, 0});
  EXPECT_NEAR(world.x, 102.4f, 1e-3);  // 1024 * 0.1 on each side
  // The centre is the fixed point of the scaling, so it converts to itself. The left edge moves in
  // to 512 - 512 * 0.8 = 102.4 and converts back to 0.
  const Vec2 back = layer->convertToNodeSpace({512, 384});
  EXPECT_NEAR(back.x, 512, 1e-3);
  EXPECT_NEAR(back.y, 384, 1e-3);
  const Vec2 edge = layer->convertToNodeSpace({102.4f, 0});
  EXPECT_NEAR(edge.x, 0, 1e-3);
}

TEST_F(NodeTest, NestedTransformsComposeAndInvert) {
  auto parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  parent->setRotation(90);
  Node* child = parent->addChild(Node::create());
  child->setPosition(10, 0);
  // The child's offset (10, 0) is doubled to (20, 0), turned clockwise to (0, -20) and then moved
  // by (100, 100), which gives (100, 80).
  const Vec2 world = child->convertToWorldSpace({0, 0});
  EXPECT_NEAR(world.x, 100, 1e-3);
  EXPECT_NEAR(world.y, 80, 1e-3);  // clockwise: +x turns to -y
  const Vec2 local = child->convertToNodeSpace(world);
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
}

TEST_F(NodeTest, ChildrenDrawByZThenOrderOfAddition) {
  auto parent = Node::create();
  // Here a and c share z 2 and keep their order of addition, also after b moves from the second
  // place to the last.
  Node* a = parent->addChild(Node::create(), 2);
  Node* b = parent->addChild(Node::create(), 0);
  Node* c = parent->addChild(Node::create(), 2);
  Node* d = parent->addChild(Node::create(), -1);
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{d, b, a, c}));
  b->setLocalZOrder(5);
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{d, a, c, b}));
}

TEST_F(NodeTest, RemovalIsDeferredToTheEndOfTheFrame) {
  auto scene = engine::Scene::create();
  Node* child = scene->addChild(Node::create());
  bool destroyed = false;
  // Reports its own destruction through the flag. It hangs below the removed child, so it also
  // shows that a removed node takes its subtree with it.
  struct Watch : Node {
    bool* flag;
    explicit Watch(bool* f) : flag(f) {}
    ~Watch() override { *flag = true; }
  };
  child->addChild(std::make_unique<Watch>(&destroyed));
  engine::Director::instance().runWithScene(std::move(scene));
  // The child leaves its parent here but lives until the main loop ends its frame; after that loop
  // the raw pointer must not be used.
  child->removeFromParent();
  EXPECT_FALSE(destroyed);
  engine::Director::instance().mainLoop(1.0f / 60);
  EXPECT_TRUE(destroyed);
}

TEST_F(NodeTest, ScheduledCallbacksWaitForTheRunningSceneAndCanBeCancelled) {
  auto scene = engine::Scene::create();
  Node* node = scene->addChild(Node::create());
  int fired = 0;
  node->scheduleOnce([&](float) { ++fired; }, 0.5f);
  Node* other = scene->addChild(Node::create());
  // Adds 100 rather than 1, so a cancelled call-back that fired after all could not be mistaken
  // for the expected one.
  other->scheduleOnce([&](float) { fired += 100; }, 0.2f);
  other->unscheduleAllCallbacks();
  // Not yet running: time does not count.
  for (int i = 0; i < 60; ++i) engine::Director::instance().mainLoop(1.0f / 60);
  EXPECT_EQ(fired, 0);
  engine::Director::instance().runWithScene(std::move(scene));
  // 0.5 s is 30 frames: 29 are not enough and the next one fires. The 60 frames before the scene
  // ran count for nothing.
  for (int i = 0; i < 29; ++i) engine::Director::instance().mainLoop(1.0f / 60);
  EXPECT_EQ(fired, 0);
  engine::Director::instance().mainLoop(1.0f / 60);
  EXPECT_EQ(fired, 1);
}

}  // namespace
