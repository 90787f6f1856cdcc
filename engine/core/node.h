// The scene-graph node: transform, z-order, opacity, visibility, content
// size, bounding box, coordinate conversion, children, actions and
// scheduled call-backs.
//
// Ownership: a parent owns its children. Removing a child hands it to the
// director, which destroys it after the current frame, so removal is safe
// from inside the node's own action or touch call-backs.
// Units: design units, degrees clockwise, opacity 0..255 (not inherited).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class Action;
namespace render {
class Renderer;
}

// Extra fields a node type adds to the node dump, as JSON values.
using NodeFields = std::vector<std::pair<std::string, std::string>>;

class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::unique_ptr<Node> create();

  // The name of the node's kind in dumps: Node, Scene, Layer, Sprite, ...
  virtual const char* typeName() const { return "Node"; }
  virtual void describe(NodeFields& fields) const { (void)fields; }
  // For caches of what a subtree drew: appends what decides this node's own
  // drawing beyond what every node has (transform, opacity, colour, size),
  // such as its image or text. False when its drawing changes by itself or
  // cannot be kept (a particle system's); a node that draws nothing adds
  // nothing.
  virtual bool appendDrawKey(std::string& key, const AffineTransform& nodeToWorld) const {
    (void)key, (void)nodeToWorld;
    return true;
  }

  // --- Hierarchy -----------------------------------------------------
  // Takes ownership; returns the child for convenience. Ties in z keep the
  // order of addition.
  template <class T>
  T* addChild(std::unique_ptr<T> child, int localZOrder = 0, int tag = -1) {
    T* raw = child.get();
    addChildNode(std::unique_ptr<Node>(std::move(child)), localZOrder, tag);
    return raw;
  }
  void removeChild(Node* child);
  void removeAllChildren();
  void removeFromParent();
  Node* getParent() const { return parent_; }
  Node* getChildByTag(int tag) const;
  // Children in drawing order (z, then order of addition).
  std::vector<Node*> getChildren() const;
  size_t getChildrenCount() const { return children_.size(); }

  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& getName() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // --- Transform -----------------------------------------------------
  Vec2 getPosition() const { return position_; }
  virtual void setPosition(Vec2 position) { position_ = position; }
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  Vec2 getAnchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(Vec2 anchor) { anchorPoint_ = anchor; }
  // Whether the node pivots about its anchor (layers and scenes do not:
  // they are placed by their lower-left corner but scale about the anchor).
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
  void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }

  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Uniform scale; reads scaleX.
  float getScale() const { return scaleX_; }
  void setScale(float scale) { scaleX_ = scaleY_ = scale; }
  void setScale(float scaleX, float scaleY) { scaleX_ = scaleX, scaleY_ = scaleY; }
  void setScaleX(float scaleX) { scaleX_ = scaleX; }
  void setScaleY(float scaleY) { scaleY_ = scaleY; }

  float getRotation() const { return rotation_; }
  void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }

  int getLocalZOrder() const { return localZOrder_; }
  void setLocalZOrder(int z);

  const Size& getContentSize() const { return contentSize_; }
  virtual void setContentSize(const Size& size) { contentSize_ = size; }

  bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible) { visible_ = visible; }

  uint8_t getOpacity() const { return opacity_; }
  virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  const Color3B& getColor() const { return color_; }
  virtual void setColor(const Color3B& color) { color_ = color; }

  // Parent space <- node space.
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // Window coordinates (origin top-left, y down, pixels) to node space.
  Vec2 convertTouchToNodeSpace(Vec2 windowPoint) const;

  // The content rectangle after position, anchor, scale and rotation, in
  // the parent's space.
  Rect getBoundingBox() const;

  // --- Actions and scheduling ----------------------------------------
  // Starts the action on this node; it runs while the node is in the
  // running scene and the director is not paused. Returns the action.
  Action* runAction(std::unique_ptr<Action> action);
  // Discards the node's actions without running their stop hooks.
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  int getNumberOfRunningActions() const;

  // Runs callback once after delay seconds (of running time).
  void scheduleOnce(std::function<void(float)> callback, float delay);
  void unscheduleAllCallbacks();

  // --- Life cycle ----------------------------------------------------
  // Called when the node enters / leaves the running scene.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Drops actions, call-backs and input listeners of this subtree.
  void cleanup();

  // --- Drawing -------------------------------------------------------
  // Walks this subtree in drawing order: children with z < 0, the node's
  // own draw, then the rest.
  virtual void visit(render::Renderer& renderer, const AffineTransform& parentToWorld);
  virtual void draw(render::Renderer& renderer, const AffineTransform& nodeToWorld) {
    (void)renderer, (void)nodeToWorld;
  }

 protected:
  void sortChildrenIfNeeded() const;

 private:
  void addChildNode(std::unique_ptr<Node> child, int localZOrder, int tag);
  std::unique_ptr<Node> detachChild(Node* child);

  Node* parent_ = nullptr;
  mutable std::vector<std::unique_ptr<Node>> children_;
  mutable bool childrenSorted_ = true;
  unsigned orderOfArrival_ = 0;
  std::string name_;
  int tag_ = -1;

  Vec2 position_;
  Vec2 anchorPoint_;
  bool ignoreAnchorForPosition_ = false;
  float scaleX_ = 1;
  float scaleY_ = 1;
  float rotation_ = 0;
  int localZOrder_ = 0;
  Size contentSize_;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool running_ = false;
};

}  // namespace engine
