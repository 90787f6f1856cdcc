// A picture from an image file (or an atlas rectangle) drawn as a quad:
// anchor, per-axis scale (negative mirrors), rotation, flip x, opacity (its
// own, not its children's) and tint. Its content size is the image's size
// in pixels.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/render/device.h"
#include "engine/render/texture_cache.h"

namespace engine::render {

class Sprite : public Node {
 public:
  // A sprite of the named image; a missing image gives a transparent
  // placeholder (reported once), never null.
  static std::unique_ptr<Sprite> create(std::string_view imageName);
  Sprite();
  ~Sprite() override;

  const char* typeName() const override { return "Sprite"; }
  void describe(NodeFields& fields) const override;
  bool appendDrawKey(std::string& key, const AffineTransform& nodeToWorld) const override;

  // Image change: shows another image, taking its size.
  void setTexture(std::string_view imageName);
  const std::string& getImageName() const { return imageName_; }

  bool isFlippedX() const { return flippedX_; }
  void setFlippedX(bool flipped) { flippedX_ = flipped; }

  BlendMode getBlendMode() const { return blend_; }
  void setBlendMode(BlendMode blend) { blend_ = blend; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  std::string imageName_;
  ImageRef image_;
  bool flippedX_ = false;
  BlendMode blend_;
};

}  // namespace engine::render
