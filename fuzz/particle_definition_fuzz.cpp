// Feeds arbitrary bytes to the property list reader and the particle
// definition built from it. Whatever the file says, the definition must
// stay bounded: a pool within the maximum and finite, clamped numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/particle_definition.h"
#include "engine/render/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::render;
  PlistValues values;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!parsePlist(text, values, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  ParticleDefinition d;
  if (!readParticleDefinition(values, d, &error)) return 0;
  if (d.maxParticles < 0 || d.maxParticles > ParticleDefinition::kMaxParticles) std::abort();
  const float numbers[] = {d.life,     d.lifeVariance, d.emissionRate, d.duration,
                           d.speed,    d.startSize,    d.endSize,      d.gravityX,
                           d.gravityY, d.angle,        d.sourceX,      d.rate()};
  for (float n : numbers) {
    if (!std::isfinite(n)) std::abort();
  }
  if (d.life < 0 || d.startSize < 0 || d.startColor.a < 0 || d.startColor.a > 1) std::abort();
  return 0;
}
