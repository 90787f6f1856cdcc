/*
 * Checks that the buffer covers the whole picture, then lets stb_image_write encode it.
 */
#include "platform/desktop/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform::desktop {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // The product is taken in size_t, since int could overflow for large pictures. Surplus bytes are
  // ignored.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace platform::desktop
