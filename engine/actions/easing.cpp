#include "engine/actions/easing.h"

#include <cmath>

namespace engine::actions::easing {

namespace {
// A power curve continued as an odd function, so that progress below 0 from
// an enclosing curve stays a number.
float signedPow(float t, float exponent) {
  return t < 0 ? -std::pow(-t, exponent) : std::pow(t, exponent);
}
}  // namespace

float easeOut(float t, float rate) { return signedPow(t, 1.0f / rate); }

float easeIn(float t, float rate) { return signedPow(t, rate); }

float backIn(float t) {
  constexpr float s = kBackOvershoot;
  return t * t * ((s + 1) * t - s);
}

float backOut(float t) {
  constexpr float s = kBackOvershoot;
  const float u = t - 1;
  return u * u * ((s + 1) * u + s) + 1;
}

}  // namespace engine::actions::easing
