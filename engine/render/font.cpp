#include "engine/render/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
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

bool checkFormat4(const uint8_t* t, uint64_t length, std::string* error) {
  // The rasteriser's binary search trusts the header's search fields, and
  // the glyph-id array is addressed through each segment's range offset.
  if (length < 16) return fail(error, "cmap format 4 too short");
  const uint32_t segCountX2 = be16(t + 6);
  const uint32_t segCount = segCountX2 / 2;
  if (segCount == 0 || segCountX2 % 2 || 16 + uint64_t(segCountX2) * 4 > length) {
    return fail(error, "cmap segments out of bounds");
  }
  uint32_t power = 1, log2 = 0;
  while (power * 2 <= segCount) power *= 2, ++log2;
  if (be16(t + 8) != power * 2 || be16(t + 10) != log2 || be16(t + 12) != segCountX2 - power * 2) {
    return fail(error, "cmap format 4 search fields inconsistent");
  }
  for (uint32_t i = 0; i < segCount; ++i) {
    const uint32_t end = be16(t + 14 + i * 2);
    const uint32_t start = be16(t + 16 + segCountX2 + i * 2);
    const uint64_t rangeAt = 16 + uint64_t(segCountX2) * 3 + i * 2;
    const uint32_t rangeOffset = be16(t + rangeAt);
    if (start > end) return fail(error, "cmap segment reversed");
    if (rangeOffset != 0 && rangeAt + rangeOffset + uint64_t(end - start) * 2 + 2 > length) {
      return fail(error, "cmap glyph ids out of bounds");
    }
  }
  return true;
}

// Checks the one subtable the rasteriser will use: the last Unicode or
// Microsoft Unicode encoding record.
bool checkCmap(const uint8_t* data, const Table& cmap, std::string* error) {
  if (cmap.length < 4) return fail(error, "cmap too short");
  const uint8_t* t = data + cmap.offset;
  const uint32_t count = be16(t + 2);
  if (4 + uint64_t(count) * 8 > cmap.length) return fail(error, "cmap records out of bounds");
  int64_t chosen = -1;
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t platform = be16(t + 4 + i * 8), encoding = be16(t + 6 + i * 8);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      chosen = be32(t + 4 + i * 8 + 4);
    }
  }
  if (chosen < 0) return fail(error, "no Unicode character map");
  const uint64_t sub = uint64_t(chosen);
  if (sub + 8 > cmap.length) return fail(error, "cmap subtable out of bounds");
  const uint8_t* s = t + sub;
  const uint64_t room = cmap.length - sub;
  switch (be16(s)) {
    case 0:
      return room >= 262 ? true : fail(error, "cmap format 0 too short");
    case 4: {
      const uint64_t length = be16(s + 2);
      if (length > room) return fail(error, "cmap subtable length");
      return checkFormat4(s, length, error);
    }
    case 6: {
      if (room < 10 || 10 + uint64_t(be16(s + 8)) * 2 > room) {
        return fail(error, "cmap format 6 out of bounds");
      }
      return true;
    }
    case 12:
    case 13: {
      if (room < 16) return fail(error, "cmap subtable out of bounds");
      if (16 + uint64_t(be32(s + 12)) * 12 > room) return fail(error, "cmap groups out of bounds");
      return true;
    }
    default:
      return fail(error, "unsupported character map format");
  }
}

// The range of every coordinate the rasteriser builds for a glyph, 0
// included (its line segments carry zero control points).
struct Extent {
  int lowX = 0, highX = 0, lowY = 0, highY = 0;
  void add(int x, int y) {
    lowX = std::min(lowX, x), highX = std::max(highX, x);
    lowY = std::min(lowY, y), highY = std::max(highY, y);
  }
};

// One axis of a simple glyph's points as the rasteriser decodes them:
// a running sum kept in 16 bits. `shortBit` marks a one-byte delta, whose
// sign is `sameBit`; without `shortBit`, `sameBit` repeats the last value.
template <typename Visit>
void decodeAxis(const uint8_t* g, uint64_t& at, const std::vector<uint8_t>& flags, uint8_t shortBit,
                uint8_t sameBit, Visit visit) {
  int16_t value = 0;
  for (uint8_t f : flags) {
    if (f & shortBit) {
      const int delta = g[at++];
      value = int16_t(value + ((f & sameBit) ? delta : -delta));
    } else if (!(f & sameBit)) {
      value = int16_t(value + int16_t(be16(g + at)));
      at += 2;
    }
    visit(int(value));
  }
}

// Where a component's transform takes its glyph's extent, as the rasteriser
// computes it; false when a coordinate leaves the 16-bit range it stores.
bool transformExtent(const Extent& in, const float mtx[6], Extent& out) {
  const float m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]);
  const float n = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
  for (int x : {in.lowX, in.highX}) {
    for (int y : {in.lowY, in.highY}) {
      const float tx = m * (mtx[0] * float(x) + mtx[2] * float(y) + mtx[4]);
      const float ty = n * (mtx[1] * float(x) + mtx[3] * float(y) + mtx[5]);
      if (!(tx > -32769.0f && tx < 32768.0f && ty > -32769.0f && ty < 32768.0f)) return false;
      out.add(int(tx), int(ty));
    }
  }
  return true;
}

// What the rasteriser does to draw a glyph once it has expanded every
// component in place (it recurses into each and copies its points): how deep
// the components nest and how many points and component visits it handles.
// A glyph that reuses an already checked glyph inherits its cost, so a chain
// or a fan of components shows its full cost however it was reached.
struct GlyphCost {
  int height = 0;     // 0 for a simple glyph
  uint64_t work = 0;  // points plus component visits, all levels
};

constexpr int kMaxComponentDepth = 8;
// Far above any real glyph (Andika's largest needs a few hundred), far below
// what takes the rasteriser noticeable time or memory.
constexpr uint64_t kMaxGlyphWork = 1u << 16;

struct GlyphCheck {
  const uint8_t* glyf;
  const std::vector<uint32_t>& offsets;
  std::vector<uint8_t> state;    // per glyph: 0 unchecked, 1 being checked, 2 good
  std::vector<Extent> extents;   // each good glyph's coordinate range
  std::vector<GlyphCost> costs;  // each good glyph's expanded cost
};

// Walks one glyph's outline (or components) the way the rasteriser reads it.
bool checkGlyph(GlyphCheck& check, uint32_t glyph, int depth, std::string* error) {
  const uint8_t* glyf = check.glyf;
  const std::vector<uint32_t>& offsets = check.offsets;
  std::vector<uint8_t>& state = check.state;
  std::vector<Extent>& extents = check.extents;
  GlyphCost& cost = check.costs[glyph];
  if (state[glyph] == 2) return true;
  if (state[glyph] == 1 || depth > kMaxComponentDepth) return fail(error, "component cycle");
  const uint32_t begin = offsets[glyph], end = offsets[glyph + 1];
  if (begin == end) {
    state[glyph] = 2;
    return true;
  }
  if (end - begin < 10) return fail(error, "glyph header cut short");
  state[glyph] = 1;
  const uint8_t* g = glyf + begin;
  const uint64_t length = end - begin;
  const auto contours = int16_t(be16(g));
  if (contours >= 0) {
    uint64_t at = 10 + uint64_t(contours) * 2;
    if (at + 2 > length) return fail(error, "glyph contours cut short");
    int64_t last = -1;
    for (int c = 0; c < contours; ++c) {
      const int64_t endPoint = be16(g + 10 + c * 2);
      if (endPoint <= last) return fail(error, "glyph contour ends out of order");
      last = endPoint;
    }
    const uint64_t points = uint64_t(last + 1);
    // A contour that starts off the curve makes the rasteriser read the
    // point after its start; after the last point there is none.
    const bool lastContourIsOnePoint =
        contours == 1 ? last == 0 : be16(g + 6 + contours * 2) + 1 == last;
    at += 2 + be16(g + at);  // instructions
    uint64_t xBytes = 0, yBytes = 0;
    std::vector<uint8_t> pointFlags;
    pointFlags.reserve(points);
    for (uint64_t read = 0; read < points;) {
      if (at >= length) return fail(error, "glyph flags cut short");
      const uint8_t flags = g[at++];
      uint64_t repeat = 1;
      if (flags & 8) {
        if (at >= length) return fail(error, "glyph flags cut short");
        repeat += g[at++];
      }
      repeat = std::min(repeat, points - read);
      pointFlags.insert(pointFlags.end(), repeat, flags);
      xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
      yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
      read += repeat;
      if (read == points && lastContourIsOnePoint && !(flags & 1)) {
        return fail(error, "glyph ends on a lone off-curve point");
      }
    }
    if (at + xBytes + yBytes > length) return fail(error, "glyph points cut short");
    std::vector<int> xs;
    xs.reserve(points);
    decodeAxis(g, at, pointFlags, 2, 16, [&xs](int x) { xs.push_back(x); });
    size_t i = 0;
    decodeAxis(g, at, pointFlags, 4, 32, [&](int y) { extents[glyph].add(xs[i++], y); });
    cost.work = points;
  } else {
    uint64_t at = 10;
    for (bool more = true; more;) {
      if (at + 4 > length) return fail(error, "glyph component cut short");
      const uint16_t flags = be16(g + at);
      const uint16_t component = be16(g + at + 2);
      at += 4;
      if (!(flags & 2)) return fail(error, "glyph component by point matching");
      const uint64_t argsAt = at;
      at += (flags & 1) ? 4 : 2;
      at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
      if (at > length) return fail(error, "glyph component cut short");
      if (component + 1u >= offsets.size()) return fail(error, "glyph component out of range");
      if (!checkGlyph(check, component, depth + 1, error)) return false;
      const GlyphCost& inner = check.costs[component];
      cost.height = std::max(cost.height, inner.height + 1);
      cost.work += 1 + inner.work;
      if (cost.height > kMaxComponentDepth) return fail(error, "glyph components nested too deep");
      if (cost.work > kMaxGlyphWork) return fail(error, "glyph components expand too far");
      const uint8_t* a = g + argsAt;
      const auto f2dot14 = [](const uint8_t* p) { return float(int16_t(be16(p))) / 16384.0f; };
      float mtx[6] = {1, 0, 0, 1, 0, 0};
      if (flags & 1) {
        mtx[4] = float(int16_t(be16(a))), mtx[5] = float(int16_t(be16(a + 2)));
        a += 4;
      } else {
        mtx[4] = float(int8_t(a[0])), mtx[5] = float(int8_t(a[1]));
        a += 2;
      }
      if (flags & 8) {
        mtx[0] = mtx[3] = f2dot14(a);
      } else if (flags & 64) {
        mtx[0] = f2dot14(a), mtx[3] = f2dot14(a + 2);
      } else if (flags & 128) {
        mtx[0] = f2dot14(a), mtx[1] = f2dot14(a + 2), mtx[2] = f2dot14(a + 4);
        mtx[3] = f2dot14(a + 6);
      }
      if (!transformExtent(extents[component], mtx, extents[glyph])) {
        return fail(error, "glyph component moves points out of range");
      }
      more = flags & 32;
    }
  }
  state[glyph] = 2;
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
    // Tables follow the directory. The rasteriser also reads a table at
    // offset 0 as missing (a missing glyph count reads as 65535 glyphs).
    if (offset < 12 + uint64_t(numTables) * 16) return fail(error, "table inside the directory");
    // The rasteriser takes the first table of a tag.
    for (const auto& w : wanted) {
      if (!w.table->found && std::memcmp(record, w.tag, 4) == 0) *w.table = {offset, length, true};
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
  if (uint64_t(metrics) * 4 + (uint64_t(numGlyphs) - metrics) * 2 > hmtx.length) {
    return fail(error, "hmtx out of bounds");
  }
  const uint16_t locFormat = be16(data + head.offset + 50);
  if (locFormat > 1) return fail(error, "unknown glyph location format");
  const bool longOffsets = locFormat == 1;
  const uint64_t entry = longOffsets ? 4 : 2;
  if ((uint64_t(numGlyphs) + 1) * entry > loca.length) return fail(error, "loca out of bounds");
  std::vector<uint32_t> offsets(size_t(numGlyphs) + 1);
  uint64_t previous = 0;
  for (uint32_t g = 0; g <= numGlyphs; ++g) {
    const uint8_t* p = data + loca.offset + g * entry;
    const uint64_t offset = longOffsets ? be32(p) : uint64_t(be16(p)) * 2;
    if (offset < previous || offset > glyf.length) return fail(error, "glyph offsets");
    offsets[g] = uint32_t(offset);
    previous = offset;
  }
  GlyphCheck check{data + glyf.offset, offsets, std::vector<uint8_t>(numGlyphs, 0),
                   std::vector<Extent>(numGlyphs), std::vector<GlyphCost>(numGlyphs)};
  for (uint32_t g = 0; g < numGlyphs; ++g) {
    if (!checkGlyph(check, g, 0, error)) return false;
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
  // Kerning comes from the checked kern table only; the rasteriser's GPOS
  // reader does not bound its reads.
  font->impl_->info.gpos = 0;
  stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent,
                        &font->impl_->lineGap);
  if (font->impl_->ascent - font->impl_->descent <= 0) {
    if (error) *error = "font has no height";
    return nullptr;
  }
  return font;
}

int Font::glyphIndex(uint32_t codepoint) const {
  // A character map may name glyphs the font does not have.
  const int glyph = stbtt_FindGlyphIndex(&impl_->info, int(codepoint));
  return glyph >= 0 && glyph < impl_->info.numGlyphs ? glyph : 0;
}

float Font::ascent(float size) const {
  return float(impl_->ascent) * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

float Font::descent(float size) const {
  return -float(impl_->descent) * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

GlyphMetrics Font::glyphMetrics(int glyph, float size) const {
  if (glyph < 0 || glyph >= impl_->info.numGlyphs) glyph = 0;
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
  GlyphMetrics m;
  m.advance = float(advance) * scale;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &m.x0, &m.y0, &m.x1, &m.y1);
  return m;
}

float Font::kerning(int left, int right, float size) const {
  if (left < 0 || right < 0 || left >= impl_->info.numGlyphs || right >= impl_->info.numGlyphs) {
    return 0;
  }
  return float(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) *
         stbtt_ScaleForPixelHeight(&impl_->info, size);
}

void Font::rasterize(int glyph, float size, uint8_t* out, int width, int height, int stride) const {
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  stbtt_MakeGlyphBitmap(&impl_->info, out, width, height, stride, scale, scale, glyph);
}

}  // namespace engine::render
