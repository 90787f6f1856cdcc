// A full-window node that screens derive from: its scale pivots about its
// centre while its position stays at the origin. It receives input through
// the listeners a screen registers for it.
#pragma once

#include <memory>

#include "engine/core/node.h"

namespace engine {

class Layer : public Node {
 public:
  Layer();
  const char* typeName() const override { return "Layer"; }

  // The layer's own initialisation: takes the window's size. Screens call
  // it first from their creation routine.
  virtual bool init();
};

}  // namespace engine
