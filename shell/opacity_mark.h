// A one-bit mark the screens keep in a node's opacity, which no child can
// see: 255 is unmarked, 254 marked. What a mark means is each screen's own
// (a control used, a letter closed or matched, a box tried, the right tile).
// A node fading in is neither: only exactly 255 counts as unmarked.
#pragma once

#include <cstdint>

#include "engine/core/node.h"

namespace shell {

inline constexpr uint8_t kUnmarkedOpacity = 255;
inline constexpr uint8_t kMarkedOpacity = 254;

inline void mark(engine::Node& node) { node.setOpacity(kMarkedOpacity); }
inline void unmark(engine::Node& node) { node.setOpacity(kUnmarkedOpacity); }
inline bool isMarked(const engine::Node& node) { return node.getOpacity() == kMarkedOpacity; }
inline bool isUnmarked(const engine::Node& node) { return node.getOpacity() == kUnmarkedOpacity; }

}  // namespace shell
