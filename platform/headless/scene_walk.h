// Walks a scene's node tree the way it is drawn: parents before children, a
// clipping node's stencil right after the clipping node, each node with its
// node-to-world transform. Shared by the node dump and the monkey.
#pragma once

#include <functional>

#include "engine/core/geometry.h"
#include "engine/core/node.h"

namespace platform::headless {

struct WalkedNode {
  const engine::Node& node;
  int id;        // 1, 2, ... in walking order
  int parentId;  // 0 for the root
  engine::AffineTransform parentToWorld;
  engine::AffineTransform toWorld;
  bool shown;  // the node and every ancestor visible
};

void walkScene(const engine::Node& root, const std::function<void(const WalkedNode&)>& visit);

// The node's content rectangle in world coordinates.
engine::Rect worldBox(const WalkedNode& walked);

}  // namespace platform::headless
