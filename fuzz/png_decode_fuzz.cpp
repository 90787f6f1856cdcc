// Feeds arbitrary bytes to the PNG decoder the texture cache uses. A
// decoded image must have a size within the limit and exactly its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::render;
  DecodedImage image;
  std::string error;
  if (!decodePng(data, size, image, &error)) {
    if (!image.pixels.empty()) std::abort();
    return 0;
  }
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide ||
      image.height > kMaxImageSide ||
      image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
    std::abort();
  }
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    // Premultiplied: no channel above its alpha.
    for (size_t c = 0; c < 3; ++c) {
      if (image.pixels[i + c] > image.pixels[i + 3]) std::abort();
    }
  }
  return 0;
}
