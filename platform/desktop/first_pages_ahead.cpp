#include "platform/desktop/first_pages_ahead.h"

#include <set>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/file_contents.h"
#include "engine/render/atlas_index.h"
#include "engine/render/qoi_decode.h"
#include "engine/render/texture_cache.h"

namespace platform::desktop {
namespace {
std::string readFile(const std::string& path) { return engine::fileText(path); }

bool isQoiName(std::string_view file) {
  constexpr std::string_view kSuffix = ".qoi";
  return file.size() > kSuffix.size() && file.substr(file.size() - kSuffix.size()) == kSuffix;
}
}  // namespace

FirstPagesAhead::FirstPagesAhead(std::string assetsRoot)
    : thread_([this, root = std::move(assetsRoot)] { pages_ = decode(root); }) {}

FirstPagesAhead::~FirstPagesAhead() {
  if (thread_.joinable()) thread_.join();
}

// On the thread: an AssetLocator of its own resolves the names as the
// texture cache's does, and reports nothing.
std::vector<FirstPagesAhead::Page> FirstPagesAhead::decode(const std::string& assetsRoot) {
  engine::AssetLocator assets;
  assets.setRoot(assetsRoot);
  std::vector<Page> pages;
  const std::string indexName = engine::render::TextureCache::kAtlasIndexName;
  if (!assets.exists(indexName)) return pages;
  engine::render::AtlasIndex index;
  if (!engine::render::parseAtlasIndex(readFile(assets.fullPath(indexName)), index, nullptr)) {
    return pages;
  }
  std::set<std::string> files;
  for (const auto& [name, entry] : index.entries) {
    if (isQoiName(entry.page)) files.insert(entry.page);
  }
  for (const std::string& file : files) {
    if (!assets.exists(file)) continue;
    const std::string bytes = readFile(assets.fullPath(file));
    Page page{file, {}};
    // QOI only: the PNG decoder keeps state that is not the thread's own.
    if (engine::render::decodeQoi(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                  page.image, nullptr)) {
      pages.push_back(std::move(page));
    }
  }
  return pages;
}

void FirstPagesAhead::handOver() {
  if (!thread_.joinable()) return;
  thread_.join();
  engine::render::TextureCache& cache = engine::render::textureCache();
  for (Page& page : pages_) cache.offerDecodedPage(page.file, std::move(page.image));
  pages_.clear();
}

}  // namespace platform::desktop
