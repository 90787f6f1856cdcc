// The parameters of a gravity particle emitter, read from a particle
// editor's property list (keys as documented in assets/particles/README.md).
// A file missing a required key, holding a non-finite number or another
// emitter type is refused; counts, lifetimes and sizes are clamped so that
// no file can make the system unbounded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/device.h"
#include "engine/render/plist.h"

namespace engine::render {

struct ParticleColor {
  float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleDefinition {
  static constexpr int kMaxParticles = 4096;

  enum class Positioning { kFree, kRelative, kGrouped };

  Positioning positioning = Positioning::kFree;
  int maxParticles = 100;
  float emissionRate = 0;  // per second; 0: maxParticles / life
  float duration = -1;     // seconds; -1 emits until stopped
  float life = 1, lifeVariance = 0;
  float angle = 90, angleVariance = 0;  // degrees counter-clockwise from +x
  float speed = 0, speedVariance = 0;
  float gravityX = 0, gravityY = 0;
  float radialAccel = 0, radialAccelVariance = 0;
  float tangentialAccel = 0, tangentialAccelVariance = 0;
  float sourceX = 0, sourceY = 0;  // emission point, from the node's origin
  float sourceVarianceX = 0, sourceVarianceY = 0;
  float startSize = 16, startSizeVariance = 0;
  float endSize = -1, endSizeVariance = 0;  // -1: keeps the start size
  float rotationStart = 0, rotationStartVariance = 0;
  float rotationEnd = 0, rotationEndVariance = 0;
  ParticleColor startColor, startColorVariance{0, 0, 0, 0};
  ParticleColor endColor, endColorVariance{0, 0, 0, 0};
  std::string textureFile;
  BlendMode blend = BlendMode::premultiplied();

  // Particles per second actually emitted.
  float rate() const;
};

// The keys a definition must have.
const std::vector<std::string_view>& requiredParticleKeys();

// False (with `error`) for a definition that cannot be used; otherwise
// fills `definition`. An unknown blend factor falls back to normal blending
// and is noted in `warning`.
bool readParticleDefinition(const PlistValues& values, ParticleDefinition& definition,
                            std::string* error, std::string* warning = nullptr);

// A blend factor from its GL enum value, for premultiplied colours (source
// alpha becomes one). False for a value that is no blend factor.
bool blendFactorFromGl(long value, bool source, BlendFactor& factor);

}  // namespace engine::render
