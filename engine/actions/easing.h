// Easing curves: progress t in [0, 1] to eased progress. Each maps 0 to 0
// and 1 to 1; the back curves leave [0, 1] on the way.
#pragma once

namespace engine::actions::easing {

// How far the back curves swing past their ends.
inline constexpr float kBackOvershoot = 1.70158f;

// t^(1/rate): fast start, slow end for rate > 1; rate 1 is linear.
float easeOut(float t, float rate);
// t^rate: slow start, fast end for rate > 1; rate 1 is linear.
float easeIn(float t, float rate);
// Dips below 0 early, then rises to 1.
float backIn(float t);
// Rises past 1 late, then settles back to 1.
float backOut(float t);

}  // namespace engine::actions::easing
