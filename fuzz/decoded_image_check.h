// What every picture decoder promises, checked by its fuzz target: a refused
// input leaves no pixels; a decoded image has a size within the limit,
// exactly its pixels, and is premultiplied (no channel above its alpha).
#pragma once

#include <cstdlib>

#include "engine/render/image_decode.h"

namespace fuzz {

inline void checkDecodedImage(bool decoded, const engine::render::DecodedImage& image) {
  using engine::render::kMaxImageSide;
  if (!decoded) {
    if (!image.pixels.empty()) std::abort();
    return;
  }
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide ||
      image.height > kMaxImageSide ||
      image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
    std::abort();
  }
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (image.pixels[i + c] > image.pixels[i + 3]) std::abort();
    }
  }
}

}  // namespace fuzz
