#include "engine/core/file_contents.h"

#include <cstdio>
#include <filesystem>

namespace engine {
namespace {
// C's stdio rather than a file stream: the streams bring the whole of the
// C++ locale library with them, a sixth of the browser build's code.
template <typename Buffer>
Buffer readWhole(const std::string& path) {
  Buffer contents;
  // A folder opens as a file on some systems, with a size that is not one.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return contents;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return contents;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  std::rewind(file);
  if (size > 0) {
    contents.resize(size_t(size));
    contents.resize(std::fread(contents.data(), 1, size_t(size), file));
  }
  // What has no size known in advance (a pipe) or grew meanwhile: the rest.
  char chunk[64 * 1024];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    contents.insert(contents.end(), chunk, chunk + got);
  }
  std::fclose(file);
  return contents;
}
}  // namespace

std::vector<uint8_t> fileBytes(const std::string& path) {
  return readWhole<std::vector<uint8_t>>(path);
}

std::string fileText(const std::string& path) { return readWhole<std::string>(path); }

}  // namespace engine
