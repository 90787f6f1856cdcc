/*
 * Checks text drawing from the font's bytes up to the finished quads. The LabelTest cases build
 * labels from a font copied into the test's assets, read their content size and count the glyphs
 * that reach a RecordingDevice, so they need no GL. The FontData cases leave labels out and hand
 * damaged copies of the same font to Font::load, where a refusal and a usable font both pass. The
 * Utf8 case runs nextCodepoint by itself over well-formed and malformed bytes.
 */
#include "engine/render/label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "recording_device.h"
#include "render_test_support.h"

namespace engine::render {
namespace {

class LabelTest : public testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (!assets.copyIn(testing::kSystemFont, "font.ttf")) {
      GTEST_SKIP() << "font not installed: " << testing::kSystemFont;
    }
  }
  // Draws one frame into a recorder and adds up the quads of all its draw commands, so the result
  // does not depend on how the glyphs were batched. Four vertices make one glyph.
  size_t drawnGlyphs(Label& label) {
    testing::RecordingDevice device;
    Renderer renderer(device);
    renderer.beginFrame({1024, 768});
    label.visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    size_t quads = 0;
    for (const auto& d : device.draws) quads += d.vertices.size() / 4;
    return quads;
  }
};

TEST_F(LabelTest, ContentSizeComesFromGlyphMetrics) {
  auto narrow = Label::createWithTTF("iiii", "font.ttf", 40);
  auto wide = Label::createWithTTF("WWWW", "font.ttf", 40);
  auto empty = Label::createWithTTF("", "font.ttf", 40);
  ASSERT_TRUE(narrow->hasFont());
  // Ascent to descent is the font size, whatever the text.
  EXPECT_NEAR(narrow->getContentSize().height, 40, 0.01);
  EXPECT_NEAR(empty->getContentSize().height, 40, 0.01);
  EXPECT_EQ(empty->getContentSize().width, 0);
  // A fixed advance for each character would make both widths equal, so the ratio shows that the
  // font's own advances are used.
  EXPECT_GT(wide->getContentSize().width, 2.5f * narrow->getContentSize().width);
  // Width scales with the size and grows with the text.
  auto bigger = Label::createWithTTF("WWWW", "font.ttf", 80);
  EXPECT_NEAR(bigger->getContentSize().width, 2 * wide->getContentSize().width, 0.5);
  const float before = wide->getContentSize().width;
  wide->setString("WWWWW");
  // Four equal glyphs became five, so the width grows by one advance, a quarter of the old width.
  EXPECT_NEAR(wide->getContentSize().width, before * 5 / 4, 0.5);
  EXPECT_EQ(drawnGlyphs(*wide), 5u);
  // A space advances the pen but draws nothing.
  auto spaced = Label::createWithTTF("a b", "font.ttf", 40);
  EXPECT_EQ(drawnGlyphs(*spaced), 2u);
}

TEST_F(LabelTest, MissingOrBrokenFontsAreReportedOnceAndDrawNothing) {
  assets.writeText("garbage.ttf", std::string(200, 'x'));
  std::ifstream in(testing::kSystemFont, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keeps the start of the file, where the table directory sits, but loses table data that the
  // directory still points to.
  assets.writeText("truncated.ttf", bytes.substr(0, bytes.size() / 3));
  for (const char* font : {"absent.ttf", "garbage.ttf", "truncated.ttf"}) {
    // The second round asks for the same bad font again: it must behave alike and add no second
    // entry to missing.
    for (int twice = 0; twice < 2; ++twice) {
      auto label = Label::createWithTTF("Hello", font, 20);
      EXPECT_FALSE(label->hasFont()) << font;
      EXPECT_EQ(label->getContentSize(), Size(60, 20)) << font;  // 0.6 em a character
      EXPECT_EQ(drawnGlyphs(*label), 0u) << font;
    }
  }
  EXPECT_EQ(missing, (std::vector<std::string>{"absent.ttf", "garbage.ttf", "truncated.ttf"}));
}

TEST(FontData, EveryTruncationOfARealFontIsRejectedOrUsable) {
  std::ifstream in(testing::kSystemFont, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (bytes.empty()) GTEST_SKIP() << "font not installed";
  ASSERT_TRUE(Font::load(bytes, nullptr));
  // The step grows with the length: 1 below length 8, 2 at 8, 3 at 16, 101 at 800. Cuts fall
  // densely in the header and directory and stay few in a large file.
  for (size_t length = 0; length < bytes.size(); length += 1 + length / 8) {
    std::string error;
    auto font = Font::load({bytes.begin(), bytes.begin() + long(length)}, &error);
    if (!font) {
      EXPECT_FALSE(error.empty()) << length;
      continue;
    }
    const int glyph = font->glyphIndex('A');
    const GlyphMetrics m = font->glyphMetrics(glyph, 30);
    std::vector<uint8_t> bitmap(64 * 64);
    // No result is compared: a prefix that loads has to get through these calls. The box is capped
    // at 64 each way to fit the bitmap.
    font->rasterize(glyph, 30, bitmap.data(), std::min(64, m.x1 - m.x0), std::min(64, m.y1 - m.y0),
                    64);
  }
}

// Another table renamed to a tag the rasteriser reads: the first table of a
// tag is the one it uses, so the checks must look at that one too.
TEST(FontData, ATableShadowedByAnEarlierOneOfTheSameTagIsChecked) {
  std::ifstream in(testing::kSystemFont, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (bytes.size() < 12) GTEST_SKIP() << "font not installed";
  const size_t tables = size_t(bytes[4] << 8 | bytes[5]);
  for (const char* shadowed : {"loca", "glyf", "cmap", "hmtx", "hhea", "head", "maxp", "kern"}) {
    // Rename the directory's first table (it sorts before all of these).
    std::vector<uint8_t> patched = bytes;
    ASSERT_GT(tables, 1u);
    // The header takes 12 bytes, so these four are the first record's tag. Its offset and length
    // stay, and the new tag now leads to another table's data.
    std::copy_n(shadowed, 4, patched.begin() + 12);
    auto font = Font::load(patched, nullptr);
    if (!font) continue;
    std::vector<uint8_t> bitmap(64 * 64);
    for (uint32_t c : {uint32_t('A'), uint32_t('g'), uint32_t(0xE9)}) {
      const int glyph = font->glyphIndex(c);
      const GlyphMetrics m = font->glyphMetrics(glyph, 30);
      // Misread tables can give a negative or huge box, so both sides are held to 0..64.
      font->rasterize(glyph, 30, bitmap.data(), std::clamp(m.x1 - m.x0, 0, 64),
                      std::clamp(m.y1 - m.y0, 0, 64), 64);
    }
  }
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
  const struct {
    const char* name;
    std::string text;
    std::vector<uint32_t> codepoints;
  } cases[] = {
      {"ascii", "Ab", {'A', 'b'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"lone continuation",
       "\x80"
       "a",
       {0xFFFD, 'a'}},
      {"cut short", "\xE2\x82", {0xFFFD, 0xFFFD}},
      {"overlong", "\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"surrogate", "\xED\xA0\x80", {0xFFFD}},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> decoded;
    // nextCodepoint moves pos itself and must consume at least one byte a call, or the loop would
    // not end. E2 82 gives two replacements, one for each byte, while the encoded surrogate ED A0
    // 80 is taken whole and gives one.
    for (size_t pos = 0; pos < c.text.size();) decoded.push_back(nextCodepoint(c.text, pos));
    EXPECT_EQ(decoded, c.codepoints) << c.name;
  }
}

}  // namespace
}  // namespace engine::render
