// Reads a PNG (a screenshot or an asset) into straight RGBA pixels, for
// tests that look at what was drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct PngImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  bool load(const std::string& path);
  // Row y counted from the top.
  const uint8_t* at(int x, int y) const {
    return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  }
};

}  // namespace testing_support
