// Feeds arbitrary bytes to the font loader, then lays out and rasterises a
// few glyphs from whatever it accepts, as a label would. Seed it with a
// real TrueType font, e.g.
//   mkdir -p corpus/font && cp /usr/share/fonts/truetype/andika/Andika-Bold.ttf corpus/font/
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::render;
  std::string error;
  auto font = Font::load(std::vector<uint8_t>(data, data + size), &error);
  if (!font) return 0;
  std::vector<uint8_t> bitmap(64 * 64);
  int previous = -1;
  for (uint32_t codepoint : {uint32_t('A'), uint32_t('g'), uint32_t(0xE9), uint32_t(0x20AC)}) {
    const int glyph = font->glyphIndex(codepoint);
    if (previous >= 0) font->kerning(previous, glyph, 24);
    const GlyphMetrics m = font->glyphMetrics(glyph, 24);
    const int w = std::clamp(m.x1 - m.x0, 0, 64), h = std::clamp(m.y1 - m.y0, 0, 64);
    if (w > 0 && h > 0) font->rasterize(glyph, 24, bitmap.data(), w, h, 64);
    previous = glyph;
  }
  return 0;
}
