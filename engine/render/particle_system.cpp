#include "engine/render/particle_system.h"

#include "engine/core/director.h"
#include "engine/core/json.h"

namespace engine::render {

ParticleSystem::ParticleSystem() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<ParticleSystem> ParticleSystem::create(std::string_view definitionFile) {
  auto system = std::make_unique<ParticleSystem>();
  system->file_ = std::string(definitionFile);
  AssetLocator& assets = Director::instance().assets();
  if (!assets.exists(definitionFile)) {
    assets.reportMissing(definitionFile);
    system->active_ = false;
  }
  return system;
}

void ParticleSystem::stopSystem() { active_ = false; }

void ParticleSystem::resetSystem() { active_ = true; }

void ParticleSystem::describe(NodeFields& fields) const {
  fields.emplace_back("file", json::quote(file_));
  fields.emplace_back("active", active_ ? "true" : "false");
}

}  // namespace engine::render
