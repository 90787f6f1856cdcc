/*
 * Turns a property list's strings into a bounded ParticleDefinition. readParticleDefinition first
 * checks that the required keys exist, then reads the numbers through a Numbers object that
 * remembers the first malformed key, and tests that record once after the reads. Only then does it
 * take the texture name and map the GL blend values. A failure may leave the output partly filled,
 * so callers must go by the return value.
 */
#include "engine/render/particle_definition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::render {
namespace {
constexpr float kMaxLife = 600;
constexpr float kMaxSize = 4096;
constexpr double kMaxMagnitude = 1e6;

// Reads every numeric key; false at the first that is not a finite number.
class Numbers {
 public:
  explicit Numbers(const PlistValues& values) : values_(values) {}

  // A missing key quietly gives the fallback. A malformed one gives it too but records its key, so
  // reading can go on and firstBad() names the earliest. The whole string must parse: "12px", "1 "
  // and an overflowing "1e999" are refused. Finite values are held within a million either way.
  float get(std::string_view key, float fallback) {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    char* end = nullptr;
    const char* text = it->second.c_str();
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value)) {
      if (bad_.empty()) bad_ = std::string(key);
      return fallback;
    }
    return float(std::clamp(value, -kMaxMagnitude, kMaxMagnitude));
  }
  // The prefix and the channel name form the key, so "startColor" reads "startColorRed" and its
  // siblings. Channels are not limited to 0..1 here; ParticleSystem::emit() clamps them after
  // adding the variance.
  ParticleColor color(const std::string& prefix, ParticleColor c) {
    c.r = get(prefix + "Red", c.r);
    c.g = get(prefix + "Green", c.g);
    c.b = get(prefix + "Blue", c.b);
    c.a = get(prefix + "Alpha", c.a);
    return c;
  }
  const std::string& firstBad() const { return bad_; }

 private:
  const PlistValues& values_;
  std::string bad_;
};

// Returns false in every case so that a caller can report and leave in one statement; error may be
// null.
bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}
}  // namespace

const std::vector<std::string_view>& requiredParticleKeys() {
  static const std::vector<std::string_view> keys = {
      "maxParticles",
      "duration",
      "emitterType",
      "particleLifespan",
      "particleLifespanVariance",
      "angle",
      "angleVariance",
      "speed",
      "speedVariance",
      "gravityx",
      "gravityy",
      "startParticleSize",
      "startParticleSizeVariance",
      "finishParticleSize",
      "finishParticleSizeVariance",
      "startColorRed",
      "startColorGreen",
      "startColorBlue",
      "startColorAlpha",
      "finishColorRed",
      "finishColorGreen",
      "finishColorBlue",
      "finishColorAlpha",
      "blendFuncSource",
      "blendFuncDestination",
      "textureFileName",
  };
  return keys;
}

float ParticleDefinition::rate() const {
  if (emissionRate > 0) return emissionRate;
  // Emits one pool's worth per lifetime: 100 particles living 2 seconds give 50 a second. A zero
  // life gives no emission instead of a division by zero.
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
      // With colours already multiplied by alpha, a source factor of alpha would apply it twice.
      // As a destination factor it keeps its meaning.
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

bool readParticleDefinition(const PlistValues& values, ParticleDefinition& d, std::string* error,
                            std::string* warning) {
  d = {};
  for (std::string_view key : requiredParticleKeys()) {
    if (!values.contains(key)) return fail(error, "no " + std::string(key));
  }
  Numbers n(values);
  // A malformed emitterType reads as 0 and passes here; the firstBad() test below still refuses
  // it.
  if (n.get("emitterType", 0) != 0) return fail(error, "emitter type other than gravity");
  const float positioning = n.get("positionType", 0);
  d.positioning = positioning == 1   ? ParticleDefinition::Positioning::kRelative
                  : positioning == 2 ? ParticleDefinition::Positioning::kGrouped
                                     : ParticleDefinition::Positioning::kFree;
  // Truncates after clamping: 10.9 gives 10 and 9000 gives 4096, which bounds the pool sized from
  // it.
  d.maxParticles = int(std::clamp(n.get("maxParticles", 0), 0.0f, float(d.kMaxParticles)));
  d.life = std::clamp(n.get("particleLifespan", 1), 0.0f, kMaxLife);
  d.lifeVariance = std::clamp(n.get("particleLifespanVariance", 0), 0.0f, kMaxLife);
  d.emissionRate = std::max(0.0f, n.get("emissionRate", 0));
  d.duration = n.get("duration", -1);
  // Folds every negative duration into the one endless value.
  if (d.duration < 0) d.duration = -1;
  d.angle = n.get("angle", 90);
  d.angleVariance = n.get("angleVariance", 0);
  d.speed = n.get("speed", 0);
  d.speedVariance = n.get("speedVariance", 0);
  d.gravityX = n.get("gravityx", 0);
  d.gravityY = n.get("gravityy", 0);
  d.radialAccel = n.get("radialAcceleration", 0);
  d.radialAccelVariance = n.get("radialAccelVariance", 0);
  d.tangentialAccel = n.get("tangentialAcceleration", 0);
  d.tangentialAccelVariance = n.get("tangentialAccelVariance", 0);
  d.sourceX = n.get("sourcePositionx", 0);
  d.sourceY = n.get("sourcePositiony", 0);
  d.sourceVarianceX = n.get("sourcePositionVariancex", 0);
  d.sourceVarianceY = n.get("sourcePositionVariancey", 0);
  d.startSize = std::clamp(n.get("startParticleSize", 16), 0.0f, kMaxSize);
  d.startSizeVariance = std::clamp(n.get("startParticleSizeVariance", 0), 0.0f, kMaxSize);
  d.endSize = n.get("finishParticleSize", -1);
  // Exactly -1 survives as the marker for keeping the start size; -0.5 or -2 is clamped to 0.
  d.endSize = d.endSize == -1 ? -1 : std::clamp(d.endSize, 0.0f, kMaxSize);
  d.endSizeVariance = std::clamp(n.get("finishParticleSizeVariance", 0), 0.0f, kMaxSize);
  d.rotationStart = n.get("rotationStart", 0);
  d.rotationStartVariance = n.get("rotationStartVariance", 0);
  d.rotationEnd = n.get("rotationEnd", 0);
  d.rotationEndVariance = n.get("rotationEndVariance", 0);
  d.startColor = n.color("startColor", {1, 1, 1, 1});
  d.startColorVariance = n.color("startColorVariance", {0, 0, 0, 0});
  d.endColor = n.color("finishColor", {1, 1, 1, 0});
  d.endColorVariance = n.color("finishColorVariance", {0, 0, 0, 0});
  const float source = n.get("blendFuncSource", 0x302), dest = n.get("blendFuncDestination", 0x303);
  if (!n.firstBad().empty()) return fail(error, "not a finite number: " + n.firstBad());
  // find() cannot miss, because textureFileName is among the required keys checked above.
  d.textureFile = values.find("textureFileName")->second;
  BlendFactor src = BlendFactor::kOne, dst = BlendFactor::kOneMinusSrcAlpha;
  if (!blendFactorFromGl(long(source), true, src) || !blendFactorFromGl(long(dest), false, dst)) {
    // The first call may already have changed src, so both are reset and a known factor is not
    // paired with a default.
    src = BlendFactor::kOne;
    dst = BlendFactor::kOneMinusSrcAlpha;
    if (warning) *warning = "unknown blend factors; blending normally";
  }
  d.blend = {src, dst};
  return true;
}

}  // namespace engine::render
