// Layout units: design positions (x, y) are placed at (x * POSITION_X(),
// y * POSITION_Y()), computed afresh from the window size the engine reports.
// After launch that is the design size, so both units are 1.
#pragma once

#include "engine/core/director.h"
#include "engine/core/node.h"

inline float POSITION_X() {
  const engine::Size win = engine::Director::instance().getWinSize();
  return win.width < win.height ? win.width / 768.0f : win.width / 1024.0f;
}

inline float POSITION_Y() {
  const engine::Size win = engine::Director::instance().getWinSize();
  return win.width > win.height ? win.height / 768.0f : win.height / 1024.0f;
}

namespace shell {

// The mean unit, for uniform scales.
inline float meanUnit() { return (POSITION_X() + POSITION_Y()) / 2; }

// A wide-screen offset: 2.6 times the integer global, in double precision.
inline double wideOffset(int i5Value) { return 2.6 * i5Value; }

// The wide-screen squeeze: the layer narrowed to 0.8, its background
// widened by 1.3 so that it still fills the window.
inline void squeezeForWideScreen(engine::Node& layer, engine::Node& background) {
  layer.setScaleX(0.8f);
  background.setScaleX(1.3f);
}

}  // namespace shell
