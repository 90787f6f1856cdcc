/*
 * Ties a node to an image in the shared texture cache. Setting the image copies its reference,
 * takes over its size and counts the sprite as a user of its page; the destructor gives that count
 * back. Drawing works from the copy, so no name is looked up per frame.
 */
#include "engine/render/sprite.h"

#include "engine/core/director.h"
#include "engine/core/json.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"

namespace engine::render {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::~Sprite() {
  // The cache is attached to the director, so once the director is gone there is no count left to
  // give back.
  if (Director::exists()) textureCache().releasePage(image_.page);
}

std::unique_ptr<Sprite> Sprite::create(std::string_view imageName) {
  auto sprite = std::make_unique<Sprite>();
  sprite->setTexture(imageName);
  return sprite;
}

void Sprite::setTexture(std::string_view imageName) {
  TextureCache& cache = textureCache();
  const ImageRef& image = cache.image(imageName);
  // Retaining before releasing keeps the count above zero when the same image is set again: 1, 2,
  // 1.
  cache.retainPage(image.page);
  cache.releasePage(image_.page);
  image_ = image;
  imageName_ = std::string(imageName);
  setContentSize(image.size);
}

void Sprite::describe(NodeFields& fields) const {
  fields.emplace_back("image", json::quote(imageName_));
}

bool Sprite::appendDrawKey(std::string& key, const AffineTransform& nodeToWorld) const {
  (void)nodeToWorld;
  key += imageName_;
  key += flippedX_ ? "|f" : "|n";
  // Only "over" gives the same picture drawn ahead into a cache.
  return blend_ == BlendMode::premultiplied();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (imageName_.empty()) return;
  renderer.drawImage(image_, flippedX_, nodeToWorld, QuadColor::of(getColor(), getOpacity()),
                     blend_);
}

}  // namespace engine::render
