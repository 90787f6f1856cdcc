// Writes small PNG pictures for test asset folders.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

// A width x height picture of one colour (straight RGBA).
bool writeSolidPng(const std::string& path, int width, int height, uint32_t rgba);

}  // namespace testing_support
