/*
 * Fills an RGBA buffer with one colour and has stb_image_write save it as a PNG.
 */
#include "tests/support/png_fixture.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace testing_support {

bool writeSolidPng(const std::string& path, int width, int height, uint32_t rgba) {
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    // The top byte goes first, so 0xFF800040 becomes FF, 80, 00, 40: red, green, blue, alpha on
    // any host byte order.
    pixels[i] = uint8_t(rgba >> 24);
    pixels[i + 1] = uint8_t(rgba >> 16);
    pixels[i + 2] = uint8_t(rgba >> 8);
    pixels[i + 3] = uint8_t(rgba);
  }
  return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace testing_support
