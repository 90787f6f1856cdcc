/*
 * Lays out one line of text as glyph indices with pen positions, then draws them as quads from the
 * glyph cache's pages. Text changes go through setString, which runs layOut to rebuild the glyph
 * list and the content size; draw only reads the result. The font and size must therefore be set
 * before the text.
 */
#include "engine/render/label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/json.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"

namespace engine::render {
namespace {
constexpr float kMaxFontSize = 512;
}

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Label> Label::createWithTTF(std::string_view text, std::string_view fontFile,
                                            float fontSize) {
  auto label = std::make_unique<Label>();
  label->fontFile_ = std::string(fontFile);
  // NaN and infinity become 0, since clamp alone would let NaN through. Size 0 sends layOut down
  // its estimating branch, so nothing is drawn.
  label->fontSize_ = std::isfinite(fontSize) ? std::clamp(fontSize, 0.0f, kMaxFontSize) : 0;
  label->font_ = textureCache().glyphs().font(fontFile);
  label->setString(text);
  return label;
}

void Label::setString(std::string_view text) {
  // The copy is made before the assignment, so text may view this label's own string.
  text_ = std::string(text);
  layOut();
}

void Label::layOut() {
  glyphs_.clear();
  if (!font_ || fontSize_ <= 0) {
    // Counts code points rather than bytes: three characters at size 20 give 36 by 20.
    size_t characters = 0;
    for (size_t pos = 0; pos < text_.size(); ++characters) nextCodepoint(text_, pos);
    setContentSize({0.6f * fontSize_ * float(characters), fontSize_});
    return;
  }
  float pen = 0;
  int previous = -1;
  for (size_t pos = 0; pos < text_.size();) {
    const int glyph = font_->glyphIndex(nextCodepoint(text_, pos));
    // Kerning moves the pen before the glyph is placed: after an advance of 10, a kerning of -1
    // puts the second glyph at 9.
    if (previous >= 0) pen += font_->kerning(previous, glyph, fontSize_);
    glyphs_.push_back({glyph, pen});
    pen += font_->glyphMetrics(glyph, fontSize_).advance;
    previous = glyph;
  }
  // The baseline sits descent above the node's bottom edge: ascent 15 and descent 5 give baseline
  // 5 and height 20.
  baseline_ = font_->descent(fontSize_);
  setContentSize({pen, font_->ascent(fontSize_) + baseline_});
}

void Label::describe(NodeFields& fields) const {
  const Color3B& c = getColor();
  fields.emplace_back("text", json::quote(text_));
  fields.emplace_back("color", "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                   std::to_string(c.b) + "]");
}

bool Label::appendDrawKey(std::string& key, const AffineTransform& nodeToWorld) const {
  (void)nodeToWorld;
  key += fontFile_ + "|" + std::to_string(fontSize_) + "|" + text_;
  return true;
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (!font_ || glyphs_.empty()) return;
  GlyphCache& cache = textureCache().glyphs();
  const QuadColor color = QuadColor::of(getColor(), getOpacity());
  constexpr float kSide = float(GlyphPage::kSide);
  for (const PlacedGlyph& placed : glyphs_) {
    const GlyphImage& g = cache.glyph(*font_, placed.glyph, fontSize_);
    // Nothing on a page to draw; the gap remains because layOut already counted the advance.
    if (g.page < 0) continue;
    // Bitmap offsets are y down from the baseline; node space is y up.
    const float left = std::floor(placed.penX) + float(g.offsetX);
    const float top = baseline_ - float(g.offsetY);
    const Rect rect{left, top - float(g.height), float(g.width), float(g.height)};
    renderer.drawRect(renderer.glyphPageTexture(g.page), nodeToWorld, rect, float(g.x) / kSide,
                      float(g.y) / kSide, float(g.x + g.width) / kSide,
                      float(g.y + g.height) / kSide, color);
  }
}

}  // namespace engine::render
