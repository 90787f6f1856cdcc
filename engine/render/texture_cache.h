// Resolves image names to a texture page and a pixel rectangle: through the
// atlas index (atlas/index.tsv in the assets folder) when it exists, else
// one page per image file. Sizes come from file headers, without decoding,
// so layout and hit tests work without a GL context. A missing or broken
// file is reported once and stands in as a transparent 64 x 64 placeholder.
// Pages count their users (sprites, particle systems) so that the renderer
// can release the textures no scene uses any more. Also owns the fonts and
// glyph pages. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/atlas_index.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/image_decode.h"

namespace engine {
class AssetLocator;
}

namespace engine::render {

// Where an image lives: its page, its rectangle in page pixels (top-left
// origin) and the page's size. page < 0 for a placeholder.
struct ImageRef {
  int page = -1;
  int x = 0, y = 0, width = 0, height = 0;
  int pageWidth = 0, pageHeight = 0;
  Size size;  // content size in pixels
};

class TextureCache {
 public:
  static constexpr Size kPlaceholderSize{64, 64};
  static constexpr const char* kAtlasIndexName = "atlas/index.tsv";

  explicit TextureCache(AssetLocator& assets);
  ~TextureCache();

  // Pixel size of the image; the placeholder's for a bad file.
  Size imageSize(std::string_view name);
  // Whether the image was found and its header could be read.
  bool isUsable(std::string_view name);
  const ImageRef& image(std::string_view name);

  // Page users: a node holding an image retains its page.
  void retainPage(int page);
  void releasePage(int page);
  int pageUsers(int page) const;
  int pageCount() const { return int(pages_.size()); }
  // Decodes the page for upload. Empty pixels when it cannot be read; the
  // page's images are then reported once and drawn as transparent.
  DecodedImage decodePage(int page);
  // Pixels of the page read from `file` (an asset name), decoded elsewhere
  // beforehand (a backend decodes the first frame's pages on another thread
  // while its window opens): the page's next decodePage() returns them
  // instead of reading the file, when their size is the page's. Kept only
  // while a node uses the page, so offered pixels no scene shows are not
  // held for nothing.
  void offerDecodedPage(std::string_view file, DecodedImage image);
  // The page's size in pixels as the atlas index gives it, without reading
  // the page; false for a page known to be unusable.
  bool pageSize(int page, int& width, int& height) const;

  GlyphCache& glyphs() { return glyphs_; }
  // Distinguishes caches over the process's life (page ids are per cache).
  uint64_t generation() const { return generation_; }

 private:
  struct Page {
    std::string file;
    int width = 0, height = 0;
    int users = 0;
    bool headerRead = false;
    bool usable = false;
  };
  struct Entry {
    ImageRef ref;
    bool usable = false;
  };
  void loadAtlasIndexIfRootChanged();
  int pageFor(const std::string& file);
  Entry resolve(std::string_view name);

  AssetLocator& assets_;
  uint64_t generation_;
  std::string indexedRoot_;
  bool indexLoaded_ = false;
  AtlasIndex atlas_;
  std::vector<Page> pages_;
  std::map<std::string, int, std::less<>> pageByFile_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::map<int, DecodedImage> offered_;  // by page
  GlyphCache glyphs_;
};

// The running game's texture cache, over the director's assets: made on
// first use, gone with the director.
TextureCache& textureCache();

}  // namespace engine::render
