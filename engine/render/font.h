// A TrueType font read from an untrusted file: its tables are checked for
// bounds before the rasteriser sees them, and glyph metrics and bitmaps are
// served from it. Sizes are pixel heights (ascent to descent).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct GlyphMetrics {
  float advance = 0;
  // Bitmap box relative to the pen on the baseline, y down, in pixels.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Font {
 public:
  ~Font();
  // Null with `error` set when the data is not a usable TrueType font.
  static std::unique_ptr<Font> load(std::vector<uint8_t> data, std::string* error);

  int glyphIndex(uint32_t codepoint) const;
  // Vertical metrics at pixel height `size`: ascent above and descent below
  // the baseline (both positive).
  float ascent(float size) const;
  float descent(float size) const;
  GlyphMetrics glyphMetrics(int glyph, float size) const;
  float kerning(int left, int right, float size) const;
  // Writes the glyph's coverage into `out` (width x height, one byte each).
  void rasterize(int glyph, float size, uint8_t* out, int width, int height, int stride) const;

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Checks the table directory and the tables the rasteriser reads. Exposed
// for tests and the fuzz target.
bool validateTrueType(const uint8_t* data, size_t size, std::string* error);

// Next code point of UTF-8 text; malformed bytes give U+FFFD.
uint32_t nextCodepoint(std::string_view text, size_t& pos);

}  // namespace engine::render
