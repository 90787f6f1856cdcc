// A particle system read from a definition file (the XML property list
// that particle editors export). It emits while active; stopping ends the
// emission and lets live particles fade; restarting starts it afresh.
// Cost is bounded by the definition's maximum particle count.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace engine::render {

class ParticleSystem : public Node {
 public:
  // A system from the named definition; a missing or broken file is
  // reported once and gives a system that never emits.
  static std::unique_ptr<ParticleSystem> create(std::string_view definitionFile);
  ParticleSystem();

  const char* typeName() const override { return "ParticleSystem"; }
  void describe(NodeFields& fields) const override;

  const std::string& getFile() const { return file_; }
  bool isActive() const { return active_; }
  void stopSystem();
  void resetSystem();

 private:
  std::string file_;
  bool active_ = true;
};

}  // namespace engine::render
