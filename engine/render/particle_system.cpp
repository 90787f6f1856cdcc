#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>

#include "engine/core/director.h"
#include "engine/core/json.h"
#include "engine/render/plist.h"
#include "engine/render/renderer.h"

namespace engine::render {
namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

uint64_t defaultSeed(std::string_view file) {
  static uint64_t created = 0;
  return std::hash<std::string_view>()(file) ^ (++created * 0x9E3779B97F4A7C15ull);
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(defaultSeed("")) { setAnchorPoint({0.5f, 0.5f}); }

ParticleSystem::~ParticleSystem() {
  if (Director::exists()) Director::instance().textureCache().releasePage(texture_.page);
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(std::string_view definitionFile) {
  auto system = std::make_unique<ParticleSystem>();
  system->file_ = std::string(definitionFile);
  system->random_ = Random32(defaultSeed(definitionFile));
  AssetLocator& assets = Director::instance().assets();
  if (!assets.exists(definitionFile)) {
    assets.reportMissing(definitionFile);
    return system;
  }
  std::ifstream in(assets.fullPath(definitionFile), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PlistValues values;
  ParticleDefinition definition;
  std::string error;
  if (!parsePlist(text, values, &error) || !readParticleDefinition(values, definition, &error)) {
    assets.reportMissing(definitionFile, "unusable particle definition (" + error + ")");
    return system;
  }
  system->setDefinition(definition);
  return system;
}

std::unique_ptr<ParticleSystem> ParticleSystem::createWithDefinition(
    const ParticleDefinition& definition) {
  auto system = std::make_unique<ParticleSystem>();
  system->setDefinition(definition);
  return system;
}

void ParticleSystem::setDefinition(const ParticleDefinition& definition) {
  definition_ = definition;
  pool_.assign(size_t(definition_.maxParticles), Particle{});
  live_ = 0;
  usable_ = true;
  active_ = true;
  if (!definition_.textureFile.empty()) {
    TextureCache& cache = Director::instance().textureCache();
    texture_ = cache.image(definition_.textureFile);
    cache.retainPage(texture_.page);
  }
}

void ParticleSystem::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  live_ = 0;
  elapsed_ = 0;
  emitCounter_ = 0;
  active_ = usable_;
}

void ParticleSystem::describe(NodeFields& fields) const {
  fields.emplace_back("file", json::quote(file_));
  fields.emplace_back("active", active_ ? "true" : "false");
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleTick();
}

void ParticleSystem::scheduleTick() {
  // A fresh chain each time the node enters; an older chain (paused while
  // the node was off stage) sees the generation change and ends.
  const unsigned generation = ++tickGeneration_;
  std::function<void(float)> tick;
  tick = [this, generation](float dt) {
    if (generation != tickGeneration_) return;
    update(dt);
    --tickGeneration_;
    scheduleTick();
  };
  scheduleOnce(std::move(tick), 0);
}

float ParticleSystem::spread() { return float(random_.next()) / 2147483648.0f - 1.0f; }

void ParticleSystem::emit() {
  const ParticleDefinition& d = definition_;
  Particle& p = pool_[live_++];
  p.timeToLive = std::max(0.0f, d.life + d.lifeVariance * spread());
  const float life = std::max(p.timeToLive, 1e-4f);
  p.start = getPosition();
  p.pos = {d.sourceVarianceX * spread(), d.sourceVarianceY * spread()};
  const auto color = [&](const ParticleColor& base, const ParticleColor& var) {
    return ParticleColor{std::clamp(base.r + var.r * spread(), 0.0f, 1.0f),
                         std::clamp(base.g + var.g * spread(), 0.0f, 1.0f),
                         std::clamp(base.b + var.b * spread(), 0.0f, 1.0f),
                         std::clamp(base.a + var.a * spread(), 0.0f, 1.0f)};
  };
  p.color = color(d.startColor, d.startColorVariance);
  const ParticleColor end = color(d.endColor, d.endColorVariance);
  p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                  (end.b - p.color.b) / life, (end.a - p.color.a) / life};
  p.size = std::max(0.0f, d.startSize + d.startSizeVariance * spread());
  const float endSize =
      d.endSize < 0 ? p.size : std::max(0.0f, d.endSize + d.endSizeVariance * spread());
  p.deltaSize = (endSize - p.size) / life;
  p.rotation = d.rotationStart + d.rotationStartVariance * spread();
  p.deltaRotation = (d.rotationEnd + d.rotationEndVariance * spread() - p.rotation) / life;
  const float angle = (d.angle + d.angleVariance * spread()) * kDegrees;
  if (d.emitter == ParticleDefinition::Emitter::kGravity) {
    const float speed = d.speed + d.speedVariance * spread();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAccel = d.radialAccel + d.radialAccelVariance * spread();
    p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVariance * spread();
  } else {
    p.radius = d.maxRadius + d.maxRadiusVariance * spread();
    p.deltaRadius = (d.minRadius - p.radius) / life;
    p.angle = angle;
    p.degreesPerSecond = (d.rotatePerSecond + d.rotatePerSecondVariance * spread()) * kDegrees;
  }
}

void ParticleSystem::update(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  const ParticleDefinition& d = definition_;
  if (active_) {
    const float rate = d.rate();
    if (rate > 0) {
      const float interval = 1.0f / rate;
      emitCounter_ += dt;
      while (live_ < pool_.size() && emitCounter_ > interval) {
        emit();
        emitCounter_ -= interval;
      }
      // A full pool does not bank emissions for later.
      if (live_ == pool_.size()) emitCounter_ = std::min(emitCounter_, interval);
    }
    elapsed_ += dt;
    if (d.duration >= 0 && elapsed_ > d.duration) stopSystem();
  }
  for (size_t i = 0; i < live_;) {
    Particle& p = pool_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      p = pool_[--live_];  // swap-remove; order does not matter
      continue;
    }
    if (d.emitter == ParticleDefinition::Emitter::kGravity) {
      Vec2 radial;
      const float length = p.pos.length();
      if (length > 0) radial = p.pos * (1.0f / length);
      const Vec2 tangential{-radial.y, radial.x};
      const Vec2 accel =
          radial * p.radialAccel + tangential * p.tangentialAccel + Vec2{d.gravityX, d.gravityY};
      p.velocity = p.velocity + accel * dt;
      p.pos = p.pos + p.velocity * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color = {std::clamp(p.color.r + p.deltaColor.r * dt, 0.0f, 1.0f),
               std::clamp(p.color.g + p.deltaColor.g * dt, 0.0f, 1.0f),
               std::clamp(p.color.b + p.deltaColor.b * dt, 0.0f, 1.0f),
               std::clamp(p.color.a + p.deltaColor.a * dt, 0.0f, 1.0f)};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (live_ == 0) return;
  const TextureId texture = texture_.page >= 0                ? renderer.pageTexture(texture_.page)
                            : definition_.textureFile.empty() ? renderer.whiteTexture()
                                                              : renderer.transparentTexture();
  const float u0 = texture_.pageWidth > 0 ? float(texture_.x) / float(texture_.pageWidth) : 0;
  const float v0 = texture_.pageHeight > 0 ? float(texture_.y) / float(texture_.pageHeight) : 0;
  const float u1 =
      texture_.pageWidth > 0 ? float(texture_.x + texture_.width) / float(texture_.pageWidth) : 1;
  const float v1 = texture_.pageHeight > 0
                       ? float(texture_.y + texture_.height) / float(texture_.pageHeight)
                       : 1;
  const float opacity = float(getOpacity()) / 255.0f;
  const Color3B& tint = getColor();
  const bool free = definition_.positioning == ParticleDefinition::Positioning::kFree;
  const Vec2 here = getPosition();
  for (size_t i = 0; i < live_; ++i) {
    const Particle& p = pool_[i];
    Vec2 center = p.pos;
    if (free) center = center + (p.start - here);
    const float half = p.size / 2;
    const float radians = p.rotation * kDegrees;
    const float c = std::cos(radians) * half, s = std::sin(radians) * half;
    // Clockwise rotation in a y-up space, as nodes rotate.
    const Vec2 corners[4] = {{-c - s, s - c}, {c - s, -s - c}, {c + s, -s + c}, {-c + s, s + c}};
    const float a = p.color.a * opacity;
    const auto channel = [&](float value, uint8_t t) {
      return uint8_t(std::lround(std::clamp(value * a * float(t) / 255.0f, 0.0f, 1.0f) * 255));
    };
    const uint8_t r = channel(p.color.r, tint.r), g = channel(p.color.g, tint.g),
                  b = channel(p.color.b, tint.b), al = uint8_t(std::lround(a * 255));
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    Vertex quad[4];
    for (int k = 0; k < 4; ++k) {
      const Vec2 w = nodeToWorld.apply(center + corners[k]);
      quad[k] = {w.x, w.y, uv[k][0], uv[k][1], r, g, b, al};
    }
    renderer.drawQuad(texture, quad, definition_.blend);
  }
}

}  // namespace engine::render
