// A line of text in a TrueType font: font file, size in design units,
// colour and text. Its content size is the laid-out text's size.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace engine::render {

class Label : public Node {
 public:
  static std::unique_ptr<Label> createWithTTF(std::string_view text, std::string_view fontFile,
                                              float fontSize);
  Label();

  const char* typeName() const override { return "Label"; }
  void describe(NodeFields& fields) const override;

  void setString(std::string_view text);
  const std::string& getString() const { return text_; }
  const std::string& getFontFile() const { return fontFile_; }
  float getFontSize() const { return fontSize_; }
  void setTextColor(const Color3B& color) { setColor(color); }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  void layOut();

  std::string text_;
  std::string fontFile_;
  float fontSize_ = 0;
};

}  // namespace engine::render
