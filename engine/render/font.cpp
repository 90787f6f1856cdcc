#include "engine/render/font.h"

#include <stb_truetype.h>

#include <cstring>

namespace engine::render {
namespace {
// Bytes of zeros after the data, so a glyph outline read that runs over
// the end of the last glyph stays inside the buffer.
constexpr size_t kPadding = 4096;
constexpr size_t kMaxFontBytes = 32u << 20;

uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

struct Table {
  uint32_t offset = 0, length = 0;
  bool found = false;
};

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

bool checkCmap(const uint8_t* data, const Table& cmap, std::string* error) {
  if (cmap.length < 4) return fail(error, "cmap too short");
  const uint8_t* t = data + cmap.offset;
  const uint32_t count = be16(t + 2);
  if (4 + uint64_t(count) * 8 > cmap.length) return fail(error, "cmap records out of bounds");
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t sub = be32(t + 4 + i * 8 + 4);
    if (uint64_t(sub) + 8 > cmap.length) return fail(error, "cmap subtable out of bounds");
    const uint16_t format = be16(t + sub);
    uint64_t length = 0;
    if (format == 12 || format == 13) {
      if (uint64_t(sub) + 16 > cmap.length) return fail(error, "cmap subtable out of bounds");
      length = be32(t + sub + 4);
      if (16 + uint64_t(be32(t + sub + 12)) * 12 > length) return fail(error, "cmap groups");
    } else {
      length = be16(t + sub + 2);
      if (format == 4) {
        if (length < 16) return fail(error, "cmap format 4 too short");
        const uint64_t segCountX2 = be16(t + sub + 6);
        if (16 + segCountX2 * 4 > length) return fail(error, "cmap segments out of bounds");
      } else if (format == 6) {
        if (length < 10 || 10 + uint64_t(be16(t + sub + 8)) * 2 > length) {
          return fail(error, "cmap format 6 out of bounds");
        }
      } else if (format == 0) {
        if (length < 262) return fail(error, "cmap format 0 too short");
      }
    }
    if (uint64_t(sub) + length > cmap.length) return fail(error, "cmap subtable length");
  }
  return true;
}
}  // namespace

bool validateTrueType(const uint8_t* data, size_t size, std::string* error) {
  if (!data || size < 12) return fail(error, "too short");
  const uint32_t version = be32(data);
  if (version != 0x00010000 && version != 0x74727565) return fail(error, "not a TrueType font");
  const uint32_t numTables = be16(data + 4);
  if (12 + uint64_t(numTables) * 16 > size) return fail(error, "table directory out of bounds");
  Table cmap, head, hhea, hmtx, loca, glyf, maxp, kern;
  const struct {
    const char* tag;
    Table* table;
  } wanted[] = {{"cmap", &cmap}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
                {"loca", &loca}, {"glyf", &glyf}, {"maxp", &maxp}, {"kern", &kern}};
  for (uint32_t i = 0; i < numTables; ++i) {
    const uint8_t* record = data + 12 + i * 16;
    const uint32_t offset = be32(record + 8), length = be32(record + 12);
    if (uint64_t(offset) + length > size) return fail(error, "table out of bounds");
    for (const auto& w : wanted) {
      if (std::memcmp(record, w.tag, 4) == 0) *w.table = {offset, length, true};
    }
  }
  for (const auto& w : wanted) {
    if (!w.table->found && w.table != &kern) return fail(error, "required table missing");
  }
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return fail(error, "short table");
  if (kern.found) {
    // The rasteriser reads the first subtable's pairs without bounds.
    if (kern.length < 18) return fail(error, "kern too short");
    const uint64_t pairs = be16(data + kern.offset + 10);
    if (18 + pairs * 6 > kern.length) return fail(error, "kern pairs out of bounds");
  }
  const uint32_t numGlyphs = be16(data + maxp.offset + 4);
  const uint32_t metrics = be16(data + hhea.offset + 34);
  if (metrics == 0 || metrics > numGlyphs) return fail(error, "bad horizontal metrics count");
  if (uint64_t(metrics) * 4 > hmtx.length) return fail(error, "hmtx out of bounds");
  const bool longOffsets = be16(data + head.offset + 50) != 0;
  const uint64_t entry = longOffsets ? 4 : 2;
  if ((uint64_t(numGlyphs) + 1) * entry > loca.length) return fail(error, "loca out of bounds");
  uint64_t previous = 0;
  for (uint32_t g = 0; g <= numGlyphs; ++g) {
    const uint8_t* p = data + loca.offset + g * entry;
    const uint64_t offset = longOffsets ? be32(p) : uint64_t(be16(p)) * 2;
    if (offset < previous || offset > glyf.length) return fail(error, "glyph offsets");
    previous = offset;
  }
  return checkCmap(data, cmap, error);
}

uint32_t nextCodepoint(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return uint8_t(text[i]); };
  const uint8_t lead = byte(pos++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 && lead < 0xF5   ? 3
              : lead >= 0xE0                ? 2
              : lead >= 0xC2 && lead < 0xE0 ? 1
                                            : -1;
  if (lead >= 0xF5) extra = -1;
  if (extra < 0 || pos + size_t(extra) > text.size()) return 0xFFFD;
  uint32_t cp = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const uint8_t b = byte(pos);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (b & 0x3F);
    ++pos;
  }
  const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

struct Font::Impl {
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::load(std::vector<uint8_t> data, std::string* error) {
  if (data.size() > kMaxFontBytes) {
    if (error) *error = "font file too large";
    return nullptr;
  }
  if (!validateTrueType(data.data(), data.size(), error)) return nullptr;
  std::unique_ptr<Font> font(new Font());
  font->impl_->data = std::move(data);
  font->impl_->data.resize(font->impl_->data.size() + kPadding, 0);
  if (!stbtt_InitFont(&font->impl_->info, font->impl_->data.data(), 0)) {
    if (error) *error = "font tables not understood";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent,
                        &font->impl_->lineGap);
  if (font->impl_->ascent - font->impl_->descent <= 0) {
    if (error) *error = "font has no height";
    return nullptr;
  }
  return font;
}

int Font::glyphIndex(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, int(codepoint));
}

float Font::ascent(float size) const {
  return float(impl_->ascent) * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

float Font::descent(float size) const {
  return -float(impl_->descent) * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

GlyphMetrics Font::glyphMetrics(int glyph, float size) const {
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
  GlyphMetrics m;
  m.advance = float(advance) * scale;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &m.x0, &m.y0, &m.x1, &m.y1);
  return m;
}

float Font::kerning(int left, int right, float size) const {
  return float(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) *
         stbtt_ScaleForPixelHeight(&impl_->info, size);
}

void Font::rasterize(int glyph, float size, uint8_t* out, int width, int height, int stride) const {
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  stbtt_MakeGlyphBitmap(&impl_->info, out, width, height, stride, scale, scale, glyph);
}

}  // namespace engine::render
