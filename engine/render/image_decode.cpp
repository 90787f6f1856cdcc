#include "engine/render/image_decode.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/render/qoi_decode.h"
#include "engine/render/stb_image_impl.h"

namespace engine::render {
namespace {

// What is wrong with the chunk list, or null: a chunk's declared length
// that runs past the file (the decoder grows its buffer to a chunk's
// declared length before reading it, so a tiny file could otherwise make it
// ask for gigabytes; a chunk header cut short at the end of the file counts
// too), or an empty image data chunk before any image data (which the
// decoder copies from a buffer it has not made yet).
const char* chunkFault(const uint8_t* data, size_t size) {
  constexpr size_t kSignature = 8, kHeader = 8, kChunkOverhead = 12;  // + CRC
  bool imageData = false;
  for (size_t at = kSignature; size - at >= kHeader;) {
    const size_t length = size_t(data[at]) << 24 | size_t(data[at + 1]) << 16 |
                          size_t(data[at + 2]) << 8 | size_t(data[at + 3]);
    if (size - at < kChunkOverhead || length > size - at - kChunkOverhead) {
      return "chunk runs past the end of the file";
    }
    const uint8_t* type = data + at + 4;
    if (std::memcmp(type, "IEND", 4) == 0) return nullptr;
    if (std::memcmp(type, "IDAT", 4) == 0) {
      if (length == 0 && !imageData) return "empty image data chunk";
      imageData = true;
    }
    at += kChunkOverhead + length;
  }
  return nullptr;
}

}  // namespace

void premultiplyAlpha(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    if (a == 255) continue;
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * a + 127) / 255);
  }
}

bool decodePng(const uint8_t* data, size_t size, DecodedImage& image, std::string* error) {
  image = {};
  if (!data || size == 0 || size > size_t(INT_MAX)) {
    if (error) *error = "empty or oversized file";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, int(size), &width, &height, &channels)) {
    if (error) *error = stbi_failure_reason();
    return false;
  }
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
    if (error) *error = "image too large";
    return false;
  }
  if (const char* fault = chunkFault(data, size)) {
    if (error) *error = fault;
    return false;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
  if (!pixels) {
    if (error) *error = stbi_failure_reason();
    return false;
  }
  image.width = width;
  image.height = height;
  image.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
  stbi_image_free(pixels);
  premultiplyAlpha(image.pixels);
  return true;
}

bool decodeImage(const uint8_t* data, size_t size, DecodedImage& image, std::string* error) {
  if (looksLikeQoi(data, size)) return decodeQoi(data, size, image, error);
  return decodePng(data, size, image, error);
}

bool readImageFileSize(const std::string& path, int& width, int& height) {
  uint8_t header[kQoiHeaderSize] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  const size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  if (got != sizeof header) return false;  // shorter than any usable image
  int w = 0, h = 0, channels = 0;
  if (looksLikeQoi(header, sizeof header)) {
    if (!readQoiSize(header, sizeof header, w, h, nullptr)) return false;
  } else if (!stbi_info(path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxImageSide ||
             h > kMaxImageSide) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

}  // namespace engine::render
