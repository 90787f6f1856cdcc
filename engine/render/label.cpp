#include "engine/render/label.h"

#include "engine/core/json.h"
#include "engine/render/renderer.h"

namespace engine::render {

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Label> Label::createWithTTF(std::string_view text, std::string_view fontFile,
                                            float fontSize) {
  auto label = std::make_unique<Label>();
  label->fontFile_ = std::string(fontFile);
  label->fontSize_ = fontSize;
  label->setString(text);
  return label;
}

void Label::setString(std::string_view text) {
  text_ = std::string(text);
  layOut();
}

void Label::layOut() {
  // Until glyph metrics are known: an average advance of 0.6 em.
  setContentSize({0.6f * fontSize_ * float(text_.size()), fontSize_});
}

void Label::describe(NodeFields& fields) const {
  const Color3B& c = getColor();
  fields.emplace_back("text", json::quote(text_));
  fields.emplace_back("color", "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                   std::to_string(c.b) + "]");
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  (void)renderer, (void)nodeToWorld;
}

}  // namespace engine::render
