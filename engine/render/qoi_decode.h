// Decodes QOI files ("Quite OK Image" format, version 1.0: a 14-byte
// header, byte-aligned pixel operations, an 8-byte end marker) into
// premultiplied RGBA8. The asset build stores the pictures of the first
// frame this way: they decode several times faster than PNG, and a
// precompressed copy is smaller on the wire. Files are untrusted: sizes are
// checked before anything is allocated and every operation is bounds-checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/image_decode.h"

namespace engine::render {

constexpr size_t kQoiHeaderSize = 14;

// Whether the data starts with the QOI magic bytes.
bool looksLikeQoi(const uint8_t* data, size_t size);

// The image's size from its header; false for a header that is not a
// usable QOI header (wrong magic, channels or colour space, a side of 0 or
// beyond kMaxImageSide).
bool readQoiSize(const uint8_t* data, size_t size, int& width, int& height, std::string* error);

// False with `error` set, and `image` empty, when the data is not a whole,
// well-formed QOI image.
bool decodeQoi(const uint8_t* data, size_t size, DecodedImage& image, std::string* error);

}  // namespace engine::render
