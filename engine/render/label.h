// A line of text in a TrueType font: font file, size in design units (the
// pixel height from ascent to descent), colour and text. Its content size
// is the laid-out text's size from the font's real glyph metrics, known
// without a drawing backend. A missing or broken font is reported once;
// the label then draws nothing and estimates its size (0.6 em a character).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace engine::render {

class Font;

class Label : public Node {
 public:
  static std::unique_ptr<Label> createWithTTF(std::string_view text, std::string_view fontFile,
                                              float fontSize);
  Label();

  const char* typeName() const override { return "Label"; }
  void describe(NodeFields& fields) const override;
  bool appendDrawKey(std::string& key, const AffineTransform& nodeToWorld) const override;

  void setString(std::string_view text);
  const std::string& getString() const { return text_; }
  const std::string& getFontFile() const { return fontFile_; }
  float getFontSize() const { return fontSize_; }
  void setTextColor(const Color3B& color) { setColor(color); }
  bool hasFont() const { return font_ != nullptr; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  struct PlacedGlyph {
    int glyph;
    float penX;
  };
  void layOut();

  std::string text_;
  std::string fontFile_;
  float fontSize_ = 0;
  const Font* font_ = nullptr;
  float baseline_ = 0;
  std::vector<PlacedGlyph> glyphs_;
};

}  // namespace engine::render
