/*
 * Reads the atlas index and decodes its QOI pages on a background thread, then gives the pictures
 * to the texture cache on the caller's thread. The constructor starts the work, and `pages_`
 * passes from one thread to the other at the join in handOver().
 */
#include "platform/desktop/first_pages_ahead.h"

#include <set>

#include "engine/core/assets.h"
#include "engine/core/file_contents.h"
#include "engine/render/atlas_index.h"
#include "engine/render/qoi_decode.h"
#include "engine/render/texture_cache.h"

namespace platform::desktop {

// `pages_` is declared before `thread_`, so it is already constructed when the thread assigns to
// it.
FirstPagesAhead::FirstPagesAhead(std::string assetsRoot)
    : thread_([this, root = std::move(assetsRoot)] { pages_ = decode(root); }) {}

// Covers a run that ends without handOver(): destroying a thread that is still joinable would
// terminate the program.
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
  if (!engine::render::parseAtlasIndex(engine::fileText(assets.fullPath(indexName)), index,
                                       nullptr)) {
    return pages;
  }
  // Many entries can share one page; the set makes sure that each file is decoded once.
  std::set<std::string> files;
  for (const auto& [name, entry] : index.entries) {
    if (entry.page.ends_with(".qoi")) files.insert(entry.page);
  }
  for (const std::string& file : files) {
    if (!assets.exists(file)) continue;
    const std::string bytes = engine::fileText(assets.fullPath(file));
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
  // A joined thread is no longer joinable, which is what turns later calls into no-ops.
  if (!thread_.joinable()) return;
  thread_.join();
  engine::render::TextureCache& cache = engine::render::textureCache();
  for (Page& page : pages_) cache.offerDecodedPage(page.file, std::move(page.image));
  pages_.clear();
}

}  // namespace platform::desktop
