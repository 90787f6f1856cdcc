/*
 * Visits a node tree depth first and hands the callback each node with its number, its parent's
 * number, its transforms and its visibility. One recursive walker carries these values down from
 * the root. A hidden node is still visited, and everything below it is reported as not shown.
 */
#include "platform/headless/scene_walk.h"

#include "engine/render/clipping_node.h"

namespace platform::headless {
namespace {

class Walker {
 public:
  explicit Walker(const std::function<void(const WalkedNode&)>& visit) : visit_(visit) {}

  void add(const engine::Node& node, int parentId, const engine::AffineTransform& parentToWorld,
           bool parentShown) {
    // The number is taken before the recursion: a root numbered 1 gives its first child 2, and
    // that child's own child gets 3 before the next sibling.
    const WalkedNode walked{node,
                            ++lastId_,
                            parentId,
                            parentToWorld,
                            parentToWorld * node.getNodeToParentTransform(),
                            parentShown && node.isVisible()};
    visit_(walked);
    if (auto* clip = dynamic_cast<const engine::render::ClippingNode*>(&node)) {
      if (clip->getStencil()) add(*clip->getStencil(), walked.id, walked.toWorld, walked.shown);
    }
    for (const engine::Node* child : node.getChildren()) {
      add(*child, walked.id, walked.toWorld, walked.shown);
    }
  }

 private:
  // Only a reference, so the callback must outlive the walker.
  const std::function<void(const WalkedNode&)>& visit_;
  int lastId_ = 0;
};

}  // namespace

void walkScene(const engine::Node& root, const std::function<void(const WalkedNode&)>& visit) {
  Walker(visit).add(root, 0, engine::AffineTransform::identity(), true);
}

engine::Rect worldBox(const WalkedNode& walked) {
  const engine::Size size = walked.node.getContentSize();
  return walked.toWorld.applyToRect({0, 0, size.width, size.height});
}

}  // namespace platform::headless
