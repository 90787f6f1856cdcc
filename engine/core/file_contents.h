// A whole file's bytes, read in one go at the file's size (reading through
// a stream iterator goes a character at a time: several milliseconds for
// an atlas page in the browser). Empty when the file cannot be opened or
// read; a file that changes size while it is read gives what was there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

std::vector<uint8_t> fileBytes(const std::string& path);
std::string fileText(const std::string& path);

}  // namespace engine
