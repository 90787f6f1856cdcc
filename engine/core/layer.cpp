/*
 * Makes layers placed by their lower-left corner; init() sizes them from the director.
 */
#include "engine/core/layer.h"

#include "engine/core/director.h"

namespace engine {

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
}

bool Layer::init() {
  setContentSize(Director::instance().getWinSize());
  return true;
}

}  // namespace engine
