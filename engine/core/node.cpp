/*
 * Keeps the tree of nodes: a parent owns its children, passes enter, exit and cleanup down to
 * them, and combines its transform with theirs. Actions and timed call-backs are held by the
 * director's managers under the node's address, so they have to be dropped before the node is
 * gone. The running_ flag decides whether new ones start paused, and onEnter and onExit resume and
 * pause them. Children are sorted only when their order is next needed.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace engine {
namespace {
unsigned nextOrderOfArrival() {
  static unsigned counter = 0;
  return ++counter;
}
}  // namespace

Node::Node() = default;

Node::~Node() {
  // Children go first, so that their managers' entries are gone too.
  children_.clear();
  // A node may outlive the director; there are then no managers left to clear.
  if (Director::exists()) {
    Director& director = Director::instance();
    director.actionManager().removeAllActionsFromTarget(this);
    director.scheduler().unscheduleAllForTarget(this);
    director.forgetNode(*this);
  }
}

std::unique_ptr<Node> Node::create() { return std::make_unique<Node>(); }

void Node::addChildNode(std::unique_ptr<Node> child, int localZOrder, int tag) {
  if (!child || child->parent_) return;
  Node* raw = child.get();
  raw->parent_ = this;
  raw->localZOrder_ = localZOrder;
  raw->orderOfArrival_ = nextOrderOfArrival();
  // -1 means no tag was given, and the child keeps the one it had.
  if (tag != -1) raw->tag_ = tag;
  children_.push_back(std::move(child));
  childrenSorted_ = false;
  // Comes last so that the child's enter hook finds its parent set and itself in the list.
  if (running_) raw->onEnter();
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // Ownership is taken out before the slot is erased, as erasing would otherwise destroy the
  // child. The parent link stays until exit and cleanup have run, so their hooks can still use it.
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  if (owned->running_) owned->onExit();
  owned->cleanup();
  owned->parent_ = nullptr;
  return owned;
}

void Node::removeChild(Node* child) {
  // Destruction waits for the end of the frame, so a node can remove itself from its own
  // call-back.
  if (auto owned = detachChild(child)) Director::instance().releaseLater(std::move(owned));
}

void Node::removeAllChildren() {
  while (!children_.empty()) removeChild(children_.back().get());
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

Node* Node::getChildByTag(int tag) const {
  for (const auto& child : children_) {
    if (child->tag_ == tag) return child.get();
  }
  return nullptr;
}

void Node::sortChildrenIfNeeded() const {
  if (childrenSorted_) return;
  // Z-order first, then arrival: (z 0, arrival 5), (z -1, arrival 7), (z 0, arrival 3) sorts to
  // arrivals 7, 3, 5.
  std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenSorted_ = true;
}

// The result is a separate list of unowned pointers, so a loop over it is not upset when a hook
// adds or removes children.
std::vector<Node*> Node::getChildren() const {
  sortChildrenIfNeeded();
  std::vector<Node*> result;
  result.reserve(children_.size());
  for (const auto& child : children_) result.push_back(child.get());
  return result;
}

void Node::setLocalZOrder(int z) {
  localZOrder_ = z;
  if (parent_) parent_->childrenSorted_ = false;
}

AffineTransform Node::getNodeToParentTransform() const {
  const Vec2 anchor{anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
  const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
  const float cosR = std::cos(radians);
  const float sinR = std::sin(radians);
  AffineTransform t;
  // Clockwise rotation in a y-up space.
  t.a = cosR * scaleX_;
  // At 90 degrees and scale 1, b is -1 and c is 1, so the point (1, 0) turns to (0, -1).
  t.b = -sinR * scaleX_;
  t.c = sinR * scaleY_;
  t.d = cosR * scaleY_;
  Vec2 origin = position_;
  // The position then places the unscaled box's lower-left corner, while scale and rotation still
  // pivot on the anchor.
  if (ignoreAnchorForPosition_) origin = origin + anchor;
  // Chosen so that the anchor lands on origin. With size 100 x 50, anchor (0.5, 0.5), scale 2 and
  // position (200, 100), the translation is (100, 50), and the anchor (50, 25) maps to (200, 100).
  t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
  return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each ancestor multiplies from the left, so a point passes through the innermost transform
  // first.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(Vec2 windowPoint) const {
  return convertToNodeSpace(Director::instance().convertToGL(windowPoint));
}

// The box is in the parent's space and covers this node's content size, not its children.
Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

namespace {
// What a log line calls a node: its type, its name, and what it shows.
std::string describedForLog(const Node& node) {
  std::string text = node.typeName();
  if (!node.getName().empty()) text += " " + node.getName();
  NodeFields fields;
  node.describe(fields);
  // The first of these fields met ends the text, so at most one value is shown.
  for (const auto& [key, value] : fields) {
    if (key == "image" || key == "text" || key == "file") return text + " " + value;
  }
  return text;
}
}  // namespace

Action* Node::runAction(std::unique_ptr<Action> action) {
  if (!action) {
    // A factory refused its parameters; the node would otherwise sit still
    // without a word.
    logWarning("%s: no action to run (its factory made none)", describedForLog(*this).c_str());
    return nullptr;
  }
  Action* raw = action.get();
  // Outside a running scene the action is started but paused, and onEnter lets it step. The
  // returned pointer is not owned and lasts only until the manager releases the action.
  Director::instance().actionManager().addAction(std::move(action), this, !running_);
  return raw;
}

void Node::stopAllActions() {
  Director::instance().actionManager().removeAllActionsFromTarget(this);
}

// The manager searches all targets, so the action need not belong to this node.
void Node::stopAction(Action* action) { Director::instance().actionManager().removeAction(action); }

void Node::stopActionByTag(int tag) {
  Director::instance().actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return Director::instance().actionManager().getActionByTag(tag, const_cast<Node*>(this));
}

int Node::getNumberOfRunningActions() const {
  return Director::instance().actionManager().numberOfRunningActionsInTarget(
      const_cast<Node*>(this));
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay) {
  Director::instance().scheduler().scheduleOnce(this, std::move(callback), delay, !running_);
}

void Node::unscheduleAllCallbacks() {
  Director::instance().scheduler().unscheduleAllForTarget(this);
}

void Node::onEnter() {
  // Set before the children enter: a child added by one of their hooks is not in the list being
  // walked, and addChildNode enters it instead.
  running_ = true;
  Director& director = Director::instance();
  director.actionManager().resumeTarget(this);
  director.scheduler().resumeTarget(this);
  for (Node* child : getChildren()) child->onEnter();
}

void Node::onExit() {
  for (Node* child : getChildren()) child->onExit();
  Director& director = Director::instance();
  director.actionManager().pauseTarget(this);
  director.scheduler().pauseTarget(this);
  running_ = false;
}

void Node::cleanup() {
  Director& director = Director::instance();
  director.actionManager().removeAllActionsFromTarget(this);
  director.scheduler().unscheduleAllForTarget(this);
  director.forgetNode(*this);
  // Walks the list itself rather than a copy, so nothing called from here may add or remove this
  // node's children.
  for (const auto& child : children_) child->cleanup();
}

void Node::visit(render::Renderer& renderer, const AffineTransform& parentToWorld) {
  // Hiding a node hides its whole subtree.
  if (!visible_) return;
  const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
  sortChildrenIfNeeded();
  size_t i = 0;
  // Children with negative z are drawn behind the node. The sorted order lets this loop stop at
  // the first z of 0 or more, and the loop after draw carries on from that index.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
    children_[i]->visit(renderer, toWorld);
  }
  draw(renderer, toWorld);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

}  // namespace engine
