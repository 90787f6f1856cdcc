// A particle system read from a definition file (the XML property list
// that particle editors export). It emits while active; stopping ends the
// emission and lets live particles finish; restarting starts it afresh.
// Simulation runs on the CPU, advanced by the director's frame step (so it
// pauses with the director), from a fixed pool of the definition's maximum
// particle count; randomness comes from the system's own seeded source, so
// a run is repeatable. Particles are drawn in one batch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/random_sources.h"
#include "engine/render/particle_definition.h"
#include "engine/render/texture_cache.h"

namespace engine::render {

class ParticleSystem : public Node {
 public:
  // A system from the named definition; a missing or broken file is
  // reported once and gives a system that never emits.
  static std::unique_ptr<ParticleSystem> create(std::string_view definitionFile);
  // A system from a definition already in memory (tests, tools).
  static std::unique_ptr<ParticleSystem> createWithDefinition(const ParticleDefinition& definition);
  ParticleSystem();
  ~ParticleSystem() override;

  const char* typeName() const override { return "ParticleSystem"; }
  void describe(NodeFields& fields) const override;
  // Its particles move by themselves: nothing may keep its picture.
  bool appendDrawKey(std::string& key, const AffineTransform& nodeToWorld) const override {
    (void)key, (void)nodeToWorld;
    return false;
  }

  const std::string& getFile() const { return file_; }
  bool isActive() const { return active_; }
  void stopSystem();
  void resetSystem();
  // Restarts the random sequence (same seed, same particles).
  void setSeed(uint64_t seed) { random_ = Random32(seed); }

  const ParticleDefinition& definition() const { return definition_; }
  int particleCount() const { return int(live_); }
  // Advances emission and every particle by dt seconds. Called each frame
  // while the node runs; tests may call it directly.
  void update(float dt);

  void onEnter() override;
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  struct Particle {
    Vec2 pos, start, velocity;
    float radialAccel, tangentialAccel;
    ParticleColor color, deltaColor;
    float size, deltaSize, rotation, deltaRotation, timeToLive;
  };
  void setDefinition(const ParticleDefinition& definition);
  void emit();
  float spread();  // uniform in [-1, 1]
  void scheduleTick();

  std::string file_;
  ParticleDefinition definition_;
  ImageRef texture_;
  bool usable_ = false;
  bool active_ = false;
  std::vector<Particle> pool_;
  size_t live_ = 0;
  float owed_ = 0;  // particles due but not yet emitted
  float elapsed_ = 0;
  Random32 random_;
  unsigned tickGeneration_ = 0;
};

}  // namespace engine::render
