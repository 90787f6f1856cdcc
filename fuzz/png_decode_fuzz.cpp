// Feeds arbitrary bytes to the PNG decoder the texture cache uses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/image_decode.h"
#include "fuzz/decoded_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::render::DecodedImage image;
  std::string error;
  fuzz::checkDecodedImage(engine::render::decodePng(data, size, image, &error), image);
  return 0;
}
