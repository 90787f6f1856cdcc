// Fonts by file name and their rasterised glyphs, packed into RGBA pages
// (white, coverage in alpha, premultiplied) that the renderer uploads when
// their version changes. A missing or broken font is reported once and
// gives null.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/font.h"

namespace engine {
class AssetLocator;
}

namespace engine::render {

struct GlyphPage {
  static constexpr int kSide = 512;
  std::vector<uint8_t> rgba = std::vector<uint8_t>(size_t(kSide) * kSide * 4, 0);
  uint32_t version = 1;
  int shelfX = 1, shelfY = 1, shelfHeight = 0;
};

struct GlyphImage {
  int page = -1;                            // -1: nothing to draw (a space)
  int x = 0, y = 0, width = 0, height = 0;  // in the page, top-left origin
  int offsetX = 0, offsetY = 0;             // from the pen, y down
};

class GlyphCache {
 public:
  static constexpr int kMaxPages = 8;

  explicit GlyphCache(AssetLocator& assets) : assets_(assets) {}

  const Font* font(std::string_view file);
  const GlyphImage& glyph(const Font& font, int glyphIndex, float size);
  const std::vector<GlyphPage>& pages() const { return pages_; }

 private:
  bool place(int width, int height, GlyphImage& image);

  AssetLocator& assets_;
  std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
  std::map<std::tuple<const Font*, int, float>, GlyphImage> glyphs_;
  std::vector<GlyphPage> pages_;
  bool fullReported_ = false;
};

}  // namespace engine::render
