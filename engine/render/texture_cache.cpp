#include "engine/render/texture_cache.h"

#include "engine/core/assets.h"
#include "engine/render/stb_image_impl.h"

namespace engine::render {

const TextureCache::Entry& TextureCache::lookUp(std::string_view name) {
  if (auto it = entries_.find(name); it != entries_.end()) return it->second;
  Entry entry{kPlaceholderSize, false};
  if (!assets_.exists(name)) {
    assets_.reportMissing(name);
  } else {
    int width = 0, height = 0, channels = 0;
    const std::string path = assets_.fullPath(name);
    if (stbi_info(path.c_str(), &width, &height, &channels) && width > 0 && height > 0) {
      entry = {Size(float(width), float(height)), true};
    } else {
      assets_.reportMissing(name, "unreadable image");
    }
  }
  return entries_.emplace(std::string(name), entry).first->second;
}

Size TextureCache::imageSize(std::string_view name) { return lookUp(name).size; }

bool TextureCache::isUsable(std::string_view name) { return lookUp(name).usable; }

}  // namespace engine::render
