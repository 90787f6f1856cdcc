// What the grown-ups' corner and its progress board share: the ink of their
// words and the place in their squeezed layer of a point on the screen.
#pragma once

#include "engine/core/geometry.h"

namespace screens {

inline constexpr char kCornerFont[] = "fonts/Marker Felt.ttf";
inline constexpr engine::Color3B kCornerInk{0x3A, 0x3A, 0x4A};

// The layer is squeezed to 0.8 about x = 512: a screen x lies at this x in it.
constexpr float layerX(float screenX) { return 512 + (screenX - 512) * 1.25f; }

}  // namespace screens
