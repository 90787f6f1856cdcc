// Decodes picture files (untrusted), PNG or QOI (qoi_decode.h), into
// premultiplied RGBA8, first row at the image's top. Images beyond kMaxImageSide on a side are
// refused: the art is at most a 2048 atlas page, and a tiny file claiming a huge image would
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

// A PNG or a QOI image, told apart by their first bytes; false with `error`
// set when the data is neither or is damaged.
bool decodeImage(const uint8_t* data, size_t size, DecodedImage& image, std::string* error);

// The size of the PNG or QOI image in the file, from its header alone;
// false when the file cannot be read or holds no usable image header.
bool readImageFileSize(const std::string& path, int& width, int& height);

// Multiplies each pixel's colour by its alpha, in place.
void premultiplyAlpha(std::vector<uint8_t>& rgba);

}  // namespace engine::render
