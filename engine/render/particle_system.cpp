/*
 * Simulates particles in a preallocated pool and draws each as a rotated, tinted quad.
 * setDefinition() sizes the pool and makes the system active; from onEnter() a self-renewing
 * one-shot timer calls update(), which first emits what is due and then moves, ages and removes
 * particles. The living ones fill the first live_ slots, a rule that emit(), update() and draw()
 * rely on. Positions are kept relative to the node, and draw() corrects them for free positioning.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/director.h"
#include "engine/core/file_contents.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/render/plist.h"
#include "engine/render/renderer.h"

namespace engine::render {
namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// The counter makes two systems of the same file differ: an odd multiplier gives every count its
// own product, which is then mixed into the name's hash.
uint64_t defaultSeed(std::string_view file) {
  static uint64_t created = 0;
  return std::hash<std::string_view>()(file) ^ (++created * 0x9E3779B97F4A7C15ull);
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(defaultSeed("")) { setAnchorPoint({0.5f, 0.5f}); }

ParticleSystem::~ParticleSystem() {
  if (Director::exists()) textureCache().releasePage(texture_.page);
}

// Never returns null: on failure the system keeps usable_ false and an empty pool, so even
// resetSystem() cannot make it emit.
std::unique_ptr<ParticleSystem> ParticleSystem::create(std::string_view definitionFile) {
  auto system = std::make_unique<ParticleSystem>();
  system->file_ = std::string(definitionFile);
  system->random_ = Random32(defaultSeed(definitionFile));
  AssetLocator& assets = Director::instance().assets();
  if (!assets.exists(definitionFile)) {
    assets.reportMissing(definitionFile);
    return system;
  }
  const std::string text = fileText(assets.pathToRead(definitionFile));
  PlistValues values;
  ParticleDefinition definition;
  std::string error, warning;
  if (!parsePlist(text, values, &error) ||
      !readParticleDefinition(values, definition, &error, &warning)) {
    assets.reportMissing(definitionFile, "unusable particle definition (" + error + ")");
    return system;
  }
  if (!warning.empty()) {
    logWarning("particle definition %.*s: %s", int(definitionFile.size()), definitionFile.data(),
               warning.c_str());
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

// Runs once, on a fresh system, so the one retain here matches the destructor's release. The pool
// gets its full size now and is never grown by emit().
void ParticleSystem::setDefinition(const ParticleDefinition& definition) {
  definition_ = definition;
  pool_.assign(size_t(definition_.maxParticles), Particle{});
  live_ = 0;
  usable_ = true;
  active_ = true;
  if (!definition_.textureFile.empty()) {
    TextureCache& cache = textureCache();
    texture_ = cache.image(definition_.textureFile);
    cache.retainPage(texture_.page);
  }
}

void ParticleSystem::stopSystem() {
  active_ = false;
  owed_ = 0;
}

void ParticleSystem::resetSystem() {
  live_ = 0;
  elapsed_ = 0;
  owed_ = 0;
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
    // scheduleTick() adds one back, so a running chain keeps its number: 1 drops to 0 and returns
    // to 1. Another onEnter() makes it 2, and the old callback holding 1 stops.
    --tickGeneration_;
    scheduleTick();
  };
  scheduleOnce(std::move(tick), 0);
}

// A draw of 0 gives -1 and 2^31 gives 0; the largest 32-bit value rounds up as a float and gives
// exactly 1.
float ParticleSystem::spread() { return float(random_.next()) / 2147483648.0f - 1.0f; }

// The caller must make sure that live_ is below the pool size. The order of the spread() calls is
// part of a seeded run: moving one gives later values different random numbers.
void ParticleSystem::emit() {
  const ParticleDefinition& d = definition_;
  Particle& p = pool_[live_++];
  p.timeToLive = std::max(0.0f, d.life + d.lifeVariance * spread());
  // Keeps the divisions below finite. A particle with no time to live is still set up, and the
  // same update() then removes it.
  const float life = std::max(p.timeToLive, 1e-4f);
  p.start = getPosition();
  p.pos = {d.sourceX + d.sourceVarianceX * spread(), d.sourceY + d.sourceVarianceY * spread()};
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
  // The -1 case takes no random number and leaves the size constant. Otherwise 16 shrinking to 0
  // over 2 seconds gives a deltaSize of -8 per second.
  const float endSize =
      d.endSize == -1 ? p.size : std::max(0.0f, d.endSize + d.endSizeVariance * spread());
  p.deltaSize = (endSize - p.size) / life;
  p.rotation = d.rotationStart + d.rotationStartVariance * spread();
  p.deltaRotation = (d.rotationEnd + d.rotationEndVariance * spread() - p.rotation) / life;
  const float angle = (d.angle + d.angleVariance * spread()) * kDegrees;
  const float speed = d.speed + d.speedVariance * spread();
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.radialAccel = d.radialAccel + d.radialAccelVariance * spread();
  p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVariance * spread();
}

void ParticleSystem::update(float dt) {
  // The negated test also turns away NaN, which would otherwise spread into every position.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  const ParticleDefinition& d = definition_;
  if (active_) {
    if (d.duration >= 0 && elapsed_ >= d.duration) {
      stopSystem();
    } else {
      // Fractions carry over: 30 a second at a dt of 1/60 owes 0.5 a step, so one particle appears
      // every second step.
      owed_ += d.rate() * dt;
      while (owed_ >= 1 && live_ < pool_.size()) {
        emit();
        owed_ -= 1;
      }
      // A full pool does not bank emissions for later.
      owed_ = std::min(owed_, 1.0f);
      elapsed_ += dt;
      if (d.duration >= 0 && elapsed_ >= d.duration) active_ = false;
    }
  }
  const Vec2 source{d.sourceX, d.sourceY};
  for (size_t i = 0; i < live_;) {
    Particle& p = pool_[i];
    p.timeToLive -= dt;
    Vec2 radial = p.pos - source;
    const float length = radial.length();
    // A particle exactly on the source has no direction, so it gets no radial or tangential pull
    // instead of a division by zero.
    radial = length > 0 ? radial * (1.0f / length) : Vec2{};
    const Vec2 tangential{-radial.y, radial.x};
    const Vec2 accel =
        radial * p.radialAccel + tangential * p.tangentialAccel + Vec2{d.gravityX, d.gravityY};
    p.velocity = p.velocity + accel * dt;
    p.pos = p.pos + p.velocity * dt;
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = p.size + p.deltaSize * dt;
    p.rotation += p.deltaRotation * dt;
    if (p.timeToLive <= 0) {
      // The particle moved into slot i has not been stepped yet, so i stays where it is.
      p = pool_[--live_];  // swap-remove; order does not matter
      continue;
    }
    ++i;
  }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (live_ == 0) return;
  // A missing texture draws plain squares, so the effect still shows.
  const bool textured = texture_.page >= 0 && texture_.pageWidth > 0 && texture_.pageHeight > 0;
  const TextureId texture =
      textured ? renderer.pageTexture(texture_.page) : renderer.whiteTexture();
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1, aspect = 1;
  if (textured) {
    u0 = float(texture_.x) / float(texture_.pageWidth);
    v0 = float(texture_.y) / float(texture_.pageHeight);
    u1 = float(texture_.x + texture_.width) / float(texture_.pageWidth);
    v1 = float(texture_.y + texture_.height) / float(texture_.pageHeight);
    // A 64 by 32 texture has aspect 0.5, giving sx 1 and sy 0.5; a 32 by 64 one gives 0.5 and 1.
    aspect = float(texture_.height) / float(texture_.width);
  }
  // The longer side of the texture spans the particle's size.
  const float sx = aspect > 1 ? 1 / aspect : 1, sy = aspect > 1 ? 1 : aspect;
  const float opacity = float(getOpacity()) / 255.0f;
  const Color3B& tint = getColor();
  const bool free = definition_.positioning == ParticleDefinition::Positioning::kFree;
  const Vec2 here = getPosition();
  const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (size_t i = 0; i < live_; ++i) {
    const Particle& p = pool_[i];
    // A free particle must stay put when the node moves: born at node x 100 and drawn with the
    // node at 130, it is shifted by -30 to cancel the move.
    const Vec2 center = free ? p.pos + (p.start - here) : p.pos;
    const float half = std::max(0.0f, p.size) / 2;
    const float radians = p.rotation * kDegrees;
    const float c = std::cos(radians), s = std::sin(radians);
    const float a = std::clamp(p.color.a, 0.0f, 1.0f) * opacity;
    // Vertex colours are premultiplied, so alpha and node opacity scale the colour too: value 1 at
    // an alpha of 0.5 with tint 255 gives 128.
    const auto channel = [a](float value, uint8_t t) {
      return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * a * float(t)));
    };
    const uint8_t r = channel(p.color.r, tint.r), g = channel(p.color.g, tint.g),
                  b = channel(p.color.b, tint.b), al = uint8_t(std::lround(a * 255));
    Vertex quad[4];
    for (int k = 0; k < 4; ++k) {
      const float x = corner[k][0] * half * sx, y = corner[k][1] * half * sy;
      // Clockwise rotation in a y-up space, as nodes rotate.
      const Vec2 w = nodeToWorld.apply(center + Vec2{x * c + y * s, -x * s + y * c});
      quad[k] = {w.x, w.y, uv[k][0], uv[k][1], r, g, b, al};
    }
    renderer.drawQuad(texture, quad, definition_.blend);
  }
}

}  // namespace engine::render
