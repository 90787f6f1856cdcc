// Feeds arbitrary bytes to the QOI decoder the texture cache uses for the
// quick atlas pages.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/qoi_decode.h"
#include "fuzz/decoded_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::render::DecodedImage image;
  std::string error;
  fuzz::checkDecodedImage(engine::render::decodeQoi(data, size, image, &error), image);
  return 0;
}
