/*
 * Turns image names into rectangles on pages and tracks how many users each page has. A lookup
 * loads the atlas index when the asset root has changed, tries the atlas, then falls back to the
 * image's own file, and remembers the outcome by name. Up to that point just the size of an image
 * file is read; pixels come later through decodePage(), either from an earlier offer or from the
 * file. Page numbers index one growing list, so they link lookups, user counts and offered pixels.
 */
#include "engine/render/texture_cache.h"

#include <string>

#include "engine/core/assets.h"
#include "engine/core/director.h"
#include "engine/core/file_contents.h"
#include "engine/core/log.h"

namespace engine::render {
namespace {
// Numbering starts at 1, so the 0 a Renderer starts with matches no cache.
uint64_t nextGeneration() {
  static uint64_t generation = 0;
  return ++generation;
}
}  // namespace

TextureCache::TextureCache(AssetLocator& assets)
    : assets_(assets), generation_(nextGeneration()), glyphs_(assets) {}
TextureCache::~TextureCache() = default;

// Clearing the entries ends the references image() gave out for the old root. The page list is
// left alone, so page numbers already held still index it.
void TextureCache::loadAtlasIndexIfRootChanged() {
  if (indexLoaded_ && indexedRoot_ == assets_.root()) return;
  // Set before anything can fail, so a missing or unreadable index is not tried again on each
  // lookup under the same root.
  indexLoaded_ = true;
  indexedRoot_ = assets_.root();
  atlas_ = {};
  entries_.clear();
  if (!assets_.exists(kAtlasIndexName)) {
    assets_.reportMissing(kAtlasIndexName,
                          "missing atlas index; every picture loads from its own file");
    return;
  }
  const std::string text = fileText(assets_.pathToRead(kAtlasIndexName));
  std::string error;
  if (!parseAtlasIndex(text, atlas_, &error)) {
    assets_.reportMissing(kAtlasIndexName, "unreadable atlas index (" + error + ")");
    return;
  }
  if (atlas_.skippedLines > 0) {
    // The images of the skipped lines still load from their own files.
    assets_.reportMissing(
        kAtlasIndexName,
        "atlas index with " + std::to_string(atlas_.skippedLines) + " malformed lines skipped");
  }
}

// An unusable file gets a page too, so its header is not read again for the next image that names
// it.
int TextureCache::pageFor(const std::string& file) {
  if (auto it = pageByFile_.find(file); it != pageByFile_.end()) {
    return it->second;
  }
  Page page;
  page.file = file;
  page.headerRead = true;
  int width = 0, height = 0;
  if (assets_.exists(file)) {
    page.usable = readImageFileSize(assets_.pathToRead(file), width, height);
  }
  if (page.usable) {
    page.width = width;
    page.height = height;
  }
  pages_.push_back(page);
  const int id = int(pages_.size()) - 1;
  pageByFile_.emplace(file, id);
  return id;
}

// On failure the entry keeps the placeholder size and stays unusable. An atlas rectangle must fit
// its page: x 100 with width 50 ends at 150, so on a page 128 wide it is refused and the image's
// own file is tried.
TextureCache::Entry TextureCache::resolve(std::string_view name) {
  Entry entry;
  entry.ref.size = kPlaceholderSize;
  if (auto it = atlas_.entries.find(name); it != atlas_.entries.end()) {
    const AtlasEntry& a = it->second;
    const int page = pageFor(a.page);
    const Page& p = pages_[size_t(page)];
    if (!p.usable) {
      // Once for the page, not once for each of its images.
      assets_.reportMissing(a.page, assets_.exists(a.page)
                                        ? "unreadable atlas page; its images load from their files"
                                        : "missing atlas page; its images load from their files");
    } else if (a.x + a.width <= p.width && a.y + a.height <= p.height) {
      entry.ref = {page,     a.x,     a.y,      a.width,
                   a.height, p.width, p.height, Size(float(a.width), float(a.height))};
      entry.usable = true;
      return entry;
    } else {
      // The name is a string_view, which need not end in a null, hence the explicit length.
      logWarning("atlas entry %.*s lies outside %s; loading the image file", int(name.size()),
                 name.data(), a.page.c_str());
    }
  }
  if (!assets_.exists(name)) {
    assets_.reportMissing(name);
    return entry;
  }
  const int page = pageFor(std::string(name));
  const Page& p = pages_[size_t(page)];
  if (!p.usable) {
    assets_.reportMissing(name, "unreadable image");
    return entry;
  }
  entry.ref = {page,     0,       0,        p.width,
               p.height, p.width, p.height, Size(float(p.width), float(p.height))};
  entry.usable = true;
  return entry;
}

// The index check comes first because it may clear the entries searched next. Failed lookups are
// remembered as well.
const ImageRef& TextureCache::image(std::string_view name) {
  loadAtlasIndexIfRootChanged();
  if (auto it = entries_.find(name); it != entries_.end()) return it->second.ref;
  return entries_.emplace(std::string(name), resolve(name)).first->second.ref;
}

Size TextureCache::imageSize(std::string_view name) { return image(name).size; }

bool TextureCache::isUsable(std::string_view name) {
  image(name);
  // The call above has put the name in the map, so the find cannot miss.
  return entries_.find(name)->second.usable;
}

void TextureCache::retainPage(int page) {
  if (page >= 0 && page < int(pages_.size())) ++pages_[size_t(page)].users;
}

// Extra releases and numbers out of range are ignored. When the last user goes, pixels still
// waiting for the page are dropped with it.
void TextureCache::releasePage(int page) {
  if (page >= 0 && page < int(pages_.size()) && pages_[size_t(page)].users > 0) {
    if (--pages_[size_t(page)].users == 0) offered_.erase(page);
  }
}

int TextureCache::pageUsers(int page) const {
  return page >= 0 && page < int(pages_.size()) ? pages_[size_t(page)].users : 0;
}

bool TextureCache::pageSize(int page, int& width, int& height) const {
  if (page < 0 || page >= int(pages_.size()) || !pages_[size_t(page)].usable) return false;
  width = pages_[size_t(page)].width;
  height = pages_[size_t(page)].height;
  return true;
}

// Gives an empty image on failure. Offered pixels are handed out once; a second call reads the
// file.
DecodedImage TextureCache::decodePage(int page) {
  DecodedImage image;
  if (page < 0 || page >= int(pages_.size())) return image;
  Page& p = pages_[size_t(page)];
  if (!p.usable) return image;
  // Asked first even for offered pixels: the read hook learns which files
  // each screen loads.
  const std::string path = assets_.pathToRead(p.file);
  if (auto it = offered_.find(page); it != offered_.end()) {
    image = std::move(it->second);
    offered_.erase(it);
    // Four bytes a pixel: a 64 x 32 page needs exactly 8192. Anything else is discarded and the
    // file is decoded instead.
    if (image.width == p.width && image.height == p.height &&
        image.pixels.size() == size_t(p.width) * size_t(p.height) * 4) {
      return image;
    }
    image = {};
  }
  const std::vector<uint8_t> bytes = fileBytes(path);
  std::string error;
  // A size other than the header's is refused, since rectangles were already worked out from that
  // size. The page then turns unusable, so later calls return early.
  if (!decodeImage(bytes.data(), bytes.size(), image, &error) || image.width != p.width ||
      image.height != p.height) {
    assets_.reportMissing(p.file, "undecodable image (" + error + ")");
    p.usable = false;
    image = {};
  }
  return image;
}

// Pixels are kept just for a known page with users, so retainPage() has to come before the offer.
// A newer offer replaces one not yet taken.
void TextureCache::offerDecodedPage(std::string_view file, DecodedImage image) {
  const auto it = pageByFile_.find(file);
  if (it != pageByFile_.end() && pageUsers(it->second) > 0) {
    offered_[it->second] = std::move(image);
  }
}

namespace {
struct DirectorTextures final : Director::Attachment {
  explicit DirectorTextures(AssetLocator& assets) : cache(assets) {}
  TextureCache cache;
};
}  // namespace

// The cache lives in the director's attachment, built on that director's assets, so the reference
// is good only as long as the attachment.
TextureCache& textureCache() {
  Director& director = Director::instance();
  return director
      .attachment<DirectorTextures>(
          [&director] { return std::make_unique<DirectorTextures>(director.assets()); })
      .cache;
}

}  // namespace engine::render
