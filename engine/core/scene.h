// The root of a screen's node tree; the director runs one scene at a time.
#pragma once

#include <memory>

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
 public:
  // A scene the size of the window, named for traces (the screen's name).
  static std::unique_ptr<Scene> create();
  Scene();
  const char* typeName() const override { return "Scene"; }
};

}  // namespace engine
