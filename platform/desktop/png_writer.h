// Writes RGBA8 pixels (first row at the top) to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::desktop {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace platform::desktop
