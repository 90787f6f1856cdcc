// Resolves image names to their pixel size (and, with a drawing backend,
// to textures). Sizes come from the file's header, without decoding, so
// layout and hit tests work without a GL context. A missing or broken
// file is reported once and stands in as a transparent placeholder.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"

namespace engine {
class AssetLocator;
}

namespace engine::render {

class TextureCache {
 public:
  static constexpr Size kPlaceholderSize{64, 64};

  explicit TextureCache(AssetLocator& assets) : assets_(assets) {}

  // Pixel size of the image; the placeholder's for a bad file.
  Size imageSize(std::string_view name);
  // Whether the image was found and its header could be read.
  bool isUsable(std::string_view name);

 private:
  struct Entry {
    Size size;
    bool usable;
  };
  const Entry& lookUp(std::string_view name);

  AssetLocator& assets_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine::render
