#include "engine/render/particle_definition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::render {
namespace {
constexpr float kMaxLife = 600;
constexpr float kMaxSize = 4096;
constexpr float kMaxMagnitude = 1e6f;

float readFloat(const PlistValues& values, std::string_view key, float fallback) {
  auto it = values.find(key);
  if (it == values.end() || it->second.empty()) return fallback;
  char* end = nullptr;
  const double value = std::strtod(it->second.c_str(), &end);
  if (end == it->second.c_str() || !std::isfinite(value)) return fallback;
  return float(std::clamp(value, double(-kMaxMagnitude), double(kMaxMagnitude)));
}

ParticleColor readColor(const PlistValues& values, const std::string& prefix, ParticleColor c) {
  c.r = std::clamp(readFloat(values, prefix + "Red", c.r), 0.0f, 1.0f);
  c.g = std::clamp(readFloat(values, prefix + "Green", c.g), 0.0f, 1.0f);
  c.b = std::clamp(readFloat(values, prefix + "Blue", c.b), 0.0f, 1.0f);
  c.a = std::clamp(readFloat(values, prefix + "Alpha", c.a), 0.0f, 1.0f);
  return c;
}
}  // namespace

float ParticleDefinition::rate() const {
  if (emissionRate > 0) return emissionRate;
  return life > 0 ? float(maxParticles) / life : 0;
}

bool blendFactorFromGl(long value, bool source, BlendFactor& factor) {
  switch (value) {
    case 0:
      factor = BlendFactor::kZero;
      return true;
    case 1:
      factor = BlendFactor::kOne;
      return true;
    case 0x300:
      factor = BlendFactor::kSrcColor;
      return true;
    case 0x301:
      factor = BlendFactor::kOneMinusSrcColor;
      return true;
    case 0x302:
      factor = source ? BlendFactor::kOne : BlendFactor::kSrcAlpha;
      return true;
    case 0x303:
      factor = BlendFactor::kOneMinusSrcAlpha;
      return true;
    case 0x304:
      factor = BlendFactor::kDstAlpha;
      return true;
    case 0x305:
      factor = BlendFactor::kOneMinusDstAlpha;
      return true;
    case 0x306:
      factor = BlendFactor::kDstColor;
      return true;
    case 0x307:
      factor = BlendFactor::kOneMinusDstColor;
      return true;
    default:
      return false;
  }
}

bool readParticleDefinition(const PlistValues& values, ParticleDefinition& d, std::string* error) {
  d = {};
  if (!values.contains("maxParticles")) {
    if (error) *error = "no maxParticles";
    return false;
  }
  const auto f = [&](std::string_view key, float fallback) {
    return readFloat(values, key, fallback);
  };
  d.emitter = f("emitterType", 0) == 1 ? ParticleDefinition::Emitter::kRadial
                                       : ParticleDefinition::Emitter::kGravity;
  const float positioning = f("positionType", 0);
  d.positioning = positioning == 1   ? ParticleDefinition::Positioning::kRelative
                  : positioning == 2 ? ParticleDefinition::Positioning::kGrouped
                                     : ParticleDefinition::Positioning::kFree;
  d.maxParticles = int(std::clamp(f("maxParticles", 100), 0.0f, float(d.kMaxParticles)));
  d.life = std::clamp(f("particleLifespan", 1), 0.0f, kMaxLife);
  d.lifeVariance = std::clamp(f("particleLifespanVariance", 0), 0.0f, kMaxLife);
  d.emissionRate = std::max(0.0f, f("emissionRate", 0));
  d.duration = f("duration", -1);
  if (d.duration < 0) d.duration = -1;
  d.angle = f("angle", 90);
  d.angleVariance = f("angleVariance", 0);
  d.speed = f("speed", 0);
  d.speedVariance = f("speedVariance", 0);
  d.gravityX = f("gravityx", 0);
  d.gravityY = f("gravityy", 0);
  d.radialAccel = f("radialAcceleration", 0);
  d.radialAccelVariance = f("radialAccelVariance", 0);
  d.tangentialAccel = f("tangentialAcceleration", 0);
  d.tangentialAccelVariance = f("tangentialAccelVariance", 0);
  d.sourceVarianceX = f("sourcePositionVariancex", 0);
  d.sourceVarianceY = f("sourcePositionVariancey", 0);
  d.startSize = std::clamp(f("startParticleSize", 16), 0.0f, kMaxSize);
  d.startSizeVariance = std::clamp(f("startParticleSizeVariance", 0), 0.0f, kMaxSize);
  d.endSize = f("finishParticleSize", -1);
  d.endSize = d.endSize < 0 ? -1 : std::min(d.endSize, kMaxSize);
  d.endSizeVariance = std::clamp(f("finishParticleSizeVariance", 0), 0.0f, kMaxSize);
  d.rotationStart = f("rotationStart", 0);
  d.rotationStartVariance = f("rotationStartVariance", 0);
  d.rotationEnd = f("rotationEnd", 0);
  d.rotationEndVariance = f("rotationEndVariance", 0);
  d.startColor = readColor(values, "startColor", {1, 1, 1, 1});
  d.startColorVariance = readColor(values, "startColorVariance", {0, 0, 0, 0});
  d.endColor = readColor(values, "finishColor", {1, 1, 1, 0});
  d.endColorVariance = readColor(values, "finishColorVariance", {0, 0, 0, 0});
  d.maxRadius = f("maxRadius", 0);
  d.maxRadiusVariance = f("maxRadiusVariance", 0);
  d.minRadius = f("minRadius", 0);
  d.rotatePerSecond = f("rotatePerSecond", 0);
  d.rotatePerSecondVariance = f("rotatePerSecondVariance", 0);
  if (auto it = values.find("textureFileName"); it != values.end()) d.textureFile = it->second;
  BlendFactor src = BlendFactor::kOne, dst = BlendFactor::kOneMinusSrcAlpha;
  if (!blendFactorFromGl(long(f("blendFuncSource", 0x302)), true, src)) src = BlendFactor::kOne;
  if (!blendFactorFromGl(long(f("blendFuncDestination", 0x303)), false, dst)) {
    dst = BlendFactor::kOneMinusSrcAlpha;
  }
  d.blend = {src, dst};
  return true;
}

}  // namespace engine::render
