#include "engine/core/file_contents.h"

#include <filesystem>
#include <fstream>

namespace engine {
namespace {
template <typename Buffer>
Buffer readWhole(const std::string& path) {
  Buffer contents;
  // A folder opens as a stream on some systems, with a size that is not one.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return contents;
  std::ifstream in(path, std::ios::binary);
  if (!in) return contents;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
  in.clear();
  in.seekg(0);
  if (size > 0 && in) {
    contents.resize(size_t(size));
    in.read(reinterpret_cast<char*>(contents.data()), size);
    contents.resize(size_t(in.gcount()));
  }
  // What has no size known in advance (a pipe) or grew meanwhile: the rest.
  char chunk[64 * 1024];
  in.clear();
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    contents.insert(contents.end(), chunk, chunk + in.gcount());
  }
  return contents;
}
}  // namespace

std::vector<uint8_t> fileBytes(const std::string& path) {
  return readWhole<std::vector<uint8_t>>(path);
}

std::string fileText(const std::string& path) { return readWhole<std::string>(path); }

}  // namespace engine
