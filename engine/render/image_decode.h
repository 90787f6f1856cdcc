// Decodes PNG files (untrusted) into premultiplied RGBA8, first row at the
// image's top. Images beyond kMaxImageSide on a side are refused: the art
// is at most a 2048 atlas page, and a tiny file claiming a huge image would
// otherwise cost its full decoded size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

constexpr int kMaxImageSide = 4096;

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// False with `error` set when the data is not a readable PNG.
bool decodePng(const uint8_t* data, size_t size, DecodedImage& image, std::string* error);

// Multiplies each pixel's colour by its alpha, in place.
void premultiplyAlpha(std::vector<uint8_t>& rgba);

}  // namespace engine::render
