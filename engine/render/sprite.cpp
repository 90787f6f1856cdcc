#include "engine/render/sprite.h"

#include "engine/core/director.h"
#include "engine/core/json.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"

namespace engine::render {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::create(std::string_view imageName) {
  auto sprite = std::make_unique<Sprite>();
  sprite->setTexture(imageName);
  return sprite;
}

void Sprite::setTexture(std::string_view imageName) {
  imageName_ = std::string(imageName);
  setContentSize(Director::instance().textureCache().imageSize(imageName));
}

void Sprite::describe(NodeFields& fields) const {
  fields.emplace_back("image", json::quote(imageName_));
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  (void)renderer, (void)nodeToWorld;
}

}  // namespace engine::render
