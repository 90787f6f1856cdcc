/*
 * Decodes an image file with stb_image and copies its pixels into a vector.
 */
#include "tests/support/png_image.h"

#include "engine/render/stb_image_impl.h"

namespace testing_support {

bool PngImage::load(const std::string& path) {
  int channels = 0;
  // Forces four channels, whatever the file holds.
  uint8_t* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) return false;
  rgba.assign(data, data + size_t(width) * size_t(height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace testing_support
