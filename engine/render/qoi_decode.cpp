/*
 * Turns a QOI byte stream into premultiplied pixels in one forward pass. The functions build on
 * each other: the decoder reads the size through readQoiSize(), which first checks the magic with
 * looksLikeQoi(). Decoding carries the previous pixel and a table of 64 recent ones, both
 * unpremultiplied because the operations are differences on those values. A second table keeps the
 * premultiplied form of the same slots, so that a table hit or a run needs no multiplication.
 */
#include "engine/render/qoi_decode.h"

#include <array>
#include <cstring>

namespace engine::render {
namespace {

constexpr uint8_t kMagic[4] = {'q', 'o', 'i', 'f'};
constexpr uint8_t kEndMarker[8] = {0, 0, 0, 0, 0, 0, 0, 1};
constexpr size_t kEndMarkerSize = sizeof kEndMarker;
// The most pixels one byte of operations can stand for (a run).
constexpr size_t kLongestRun = 62;

// Both values have the top bits 3, like a run, so they must be tested before the top two bits are
// looked at. They take the two highest run codes, which leaves 0xfd as the largest run: 61 + 1 =
// 62 pixels.
constexpr uint8_t kOpRgb = 0xfe, kOpRgba = 0xff;
enum : uint8_t { kOpIndex = 0, kOpDiff = 1, kOpLuma = 2, kOpRun = 3 };  // the top two bits

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

// The formula is part of the format, as the encoder picks slots with it. Opaque black gives 255 *
// 11 = 2805, and 2805 % 64 is slot 53.
unsigned hashSlot(const Pixel& p) { return (p.r * 3u + p.g * 5u + p.b * 7u + p.a * 11u) % 64u; }

uint32_t bigEndian32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would be
  // shifted into the sign bit.
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The pixel as it goes into the image: premultiplied exactly as
// premultiplyAlpha does, in memory order R, G, B, A.
uint32_t premultiplied(const Pixel& p) {
  uint8_t bytes[4] = {p.r, p.g, p.b, p.a};
  if (p.a != 255) {
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    for (size_t c = 0; c < 3; ++c) bytes[c] = uint8_t((bytes[c] * unsigned(p.a) + 127) / 255);
  }
  uint32_t packed;
  std::memcpy(&packed, bytes, 4);
  return packed;
}

// Empties the image, so pixels decoded before the failure do not reach the caller.
bool fail(DecodedImage& image, std::string* error, const char* why) {
  image = {};
  if (error) *error = why;
  return false;
}

}  // namespace

bool looksLikeQoi(const uint8_t* data, size_t size) {
  return data && size >= sizeof kMagic && std::memcmp(data, kMagic, sizeof kMagic) == 0;
}

// Needs only the header bytes, and writes width and height only on success.
bool readQoiSize(const uint8_t* data, size_t size, int& width, int& height, std::string* error) {
  const auto refuse = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (!looksLikeQoi(data, size)) return refuse("not a QOI file");
  if (size < kQoiHeaderSize) return refuse("QOI header cut short");
  const uint32_t w = bigEndian32(data + 4), h = bigEndian32(data + 8);
  const uint8_t channels = data[12], colourSpace = data[13];
  if ((channels != 3 && channels != 4) || colourSpace > 1) return refuse("bad QOI header");
  // Compared while still unsigned: a side of 0xffffffff would turn negative as an int and pass an
  // upper limit.
  if (w == 0 || h == 0 || w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide)) {
    return refuse("image too large");
  }
  width = int(w);
  height = int(h);
  return true;
}

bool decodeQoi(const uint8_t* data, size_t size, DecodedImage& image, std::string* error) {
  image = {};
  int width = 0, height = 0;
  if (!readQoiSize(data, size, width, height, error)) return false;
  // An operation byte yields at most 62 pixels, so 1000 x 1000 pixels need at least 16,130 bytes
  // besides the header and the end marker. The first half of the test keeps the subtraction in the
  // second from wrapping below zero.
  const size_t pixelCount = size_t(width) * size_t(height);
  // Refused before allocating: a tiny file cannot claim a huge image.
  if (size < kQoiHeaderSize + kEndMarkerSize ||
      (size - kQoiHeaderSize - kEndMarkerSize) * kLongestRun < pixelCount) {
    return fail(image, error, "QOI data too short for its image size");
  }
  image.pixels.resize(pixelCount * 4);
  uint8_t* out = image.pixels.data();

  std::array<Pixel, 64> index{};
  std::array<uint32_t, 64> premultipliedIndex{};  // index's pixels as they go out
  Pixel px{0, 0, 0, 255};
  uint32_t outPixel = premultiplied(px);
  const uint8_t* p = data + kQoiHeaderSize;
  // The marker's bytes lie outside the range that operations may read, and p never passes this
  // point.
  const uint8_t* const end = data + size - kEndMarkerSize;  // where the operations stop
  size_t written = 0;
  while (written < pixelCount) {
    if (p >= end) return fail(image, error, "QOI data ends before the last pixel");
    const uint8_t op = *p++;
    if (op == kOpRgb || op == kOpRgba) {
      const size_t length = op == kOpRgb ? 3 : 4;
      if (size_t(end - p) < length) return fail(image, error, "QOI data ends inside a pixel");
      px.r = p[0];
      px.g = p[1];
      px.b = p[2];
      // The three-byte form keeps the alpha of the pixel before.
      if (op == kOpRgba) px.a = p[3];
      p += length;
      outPixel = premultiplied(px);
    } else {
      switch (op >> 6) {
        case kOpIndex:
          // The top two bits are 0 here, so the whole byte is the slot number, 0 to 63.
          px = index[op];
          outPixel = premultipliedIndex[op];
          break;
        case kOpDiff:
          // Each two-bit field stands for -2 to 1, and the cast wraps modulo 256: red 255 with
          // field 3 becomes 0.
          px.r = uint8_t(px.r + ((op >> 4) & 3) - 2);
          px.g = uint8_t(px.g + ((op >> 2) & 3) - 2);
          px.b = uint8_t(px.b + (op & 3) - 2);
          outPixel = premultiplied(px);
          break;
        case kOpLuma: {
          if (p >= end) return fail(image, error, "QOI data ends inside a pixel");
          // Green moves by -32 to 31; red and blue move by that plus another -8 to 7. Bytes 0xa5
          // 0x93 give dg = 37 - 32 = 5, red 5 - 8 + 9 = 6 and blue 5 - 8 + 3 = 0.
          const int dg = (op & 0x3f) - 32;
          const uint8_t next = *p++;
          px.r = uint8_t(px.r + dg - 8 + (next >> 4));
          px.g = uint8_t(px.g + dg);
          px.b = uint8_t(px.b + dg - 8 + (next & 0x0f));
          outPixel = premultiplied(px);
          break;
        }
        default: {  // a run of the last pixel; its slot already holds it
          const size_t run = size_t(op & 0x3f) + 1;
          // The output holds exactly pixelCount pixels, so the run is measured against the space
          // left before anything is written.
          if (run > pixelCount - written) return fail(image, error, "QOI run past the last pixel");
          for (size_t i = 0; i < run; ++i, out += 4) std::memcpy(out, &outPixel, 4);
          written += run;
          // Goes on with the outer loop, past the table update and the single-pixel write below.
          continue;
        }
      }
    }
    const unsigned slot = hashSlot(px);
    index[slot] = px;
    premultipliedIndex[slot] = outPixel;
    std::memcpy(out, &outPixel, 4);
    out += 4;
    ++written;
  }
  // The operations must stop exactly at the marker: bytes left over after the last pixel are
  // refused as well.
  if (p != end || std::memcmp(end, kEndMarker, kEndMarkerSize) != 0) {
    return fail(image, error, "QOI data without its end marker after the last pixel");
  }
  image.width = width;
  image.height = height;
  return true;
}

}  // namespace engine::render
