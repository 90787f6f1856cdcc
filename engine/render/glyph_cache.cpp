/*
 * Loads fonts on demand and packs rasterised glyphs into shared square pages, side by side on
 * shelves. A caller gets a font first, then asks for glyphs with it; a new glyph is measured,
 * given a spot, rasterised and copied into its page. Results are stored, failures too, and nothing
 * is evicted, so a repeated request costs one map lookup.
 */
#include "engine/render/glyph_cache.h"

#include "engine/core/assets.h"
#include "engine/core/file_contents.h"
#include "engine/core/log.h"

namespace engine::render {
namespace {
constexpr int kMaxGlyphSide = 256;
}

const Font* GlyphCache::font(std::string_view file) {
  if (auto it = fonts_.find(file); it != fonts_.end()) return it->second.get();
  std::unique_ptr<Font> font;
  // Without the font, labels keep their size and place but show no text.
  if (!assets_.exists(file)) {
    assets_.reportMissing(file, "missing font; labels show no text");
  } else {
    std::vector<uint8_t> data = fileBytes(assets_.pathToRead(file));
    std::string error;
    if (data.empty()) {
      assets_.reportMissing(file, "empty or unreadable font file; labels show no text");
    } else if (!(font = Font::load(std::move(data), &error))) {
      assets_.reportMissing(file, "unusable font (" + error + "); labels show no text");
    }
  }
  // A null font is stored as well, which keeps a bad file from being read and reported again.
  return fonts_.emplace(std::string(file), std::move(font)).first->second.get();
}

bool GlyphCache::place(int width, int height, GlyphImage& image) {
  constexpr int kGap = 1;
  // The first pass tries the newest page, the second a page just added; earlier pages are not
  // revisited. A fresh page holds any glyph up to kMaxGlyphSide, since 1 + 256 + 1 is within 512.
  for (size_t attempt = 0; attempt < 2; ++attempt) {
    if (!pages_.empty()) {
      GlyphPage& page = pages_.back();
      // At shelfX 500 a glyph 20 wide would need 521 of 512 pixels, so a new shelf starts below
      // the tallest glyph of this one.
      if (page.shelfX + width + kGap > GlyphPage::kSide) {
        page.shelfY += page.shelfHeight + kGap;
        page.shelfX = 1;
        page.shelfHeight = 0;
      }
      if (page.shelfY + height + kGap <= GlyphPage::kSide) {
        image.page = int(pages_.size()) - 1;
        image.x = page.shelfX;
        image.y = page.shelfY;
        page.shelfX += width + kGap;
        page.shelfHeight = std::max(page.shelfHeight, height);
        return true;
      }
    }
    if (pages_.size() >= kMaxPages) break;
    pages_.emplace_back();
  }
  if (!fullReported_) {
    logWarning("glyph cache full: %d pages; further glyphs are not drawn", kMaxPages);
    fullReported_ = true;
  }
  return false;
}

const GlyphImage& GlyphCache::glyph(const Font& font, int glyphIndex, float size) {
  const auto key = std::make_tuple(&font, glyphIndex, size);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  GlyphImage image;
  const GlyphMetrics m = font.glyphMetrics(glyphIndex, size);
  const int width = m.x1 - m.x0, height = m.y1 - m.y0;
  if (width > 0 && height > 0 && width <= kMaxGlyphSide && height <= kMaxGlyphSide &&
      place(width, height, image)) {
    image.width = width;
    image.height = height;
    image.offsetX = m.x0;
    image.offsetY = m.y0;
    std::vector<uint8_t> coverage(size_t(width) * size_t(height), 0);
    font.rasterize(glyphIndex, size, coverage.data(), width, height, width);
    GlyphPage& page = pages_[size_t(image.page)];
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) {
        const uint8_t a = coverage[size_t(row) * size_t(width) + size_t(col)];
        uint8_t* px =
            &page.rgba[(size_t(image.y + row) * GlyphPage::kSide + size_t(image.x + col)) * 4];
        px[0] = px[1] = px[2] = px[3] = a;
      }
    }
    ++page.version;
  } else {
    // Stored too, so a blank, oversized or unplaced glyph is not tried again.
    image.page = -1;
  }
  // Map nodes stay put, so the reference survives later insertions.
  return glyphs_.emplace(key, image).first->second;
}

}  // namespace engine::render
