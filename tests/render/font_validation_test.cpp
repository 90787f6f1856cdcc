// The font check that stands between an outside font file and the
// rasteriser: kept fuzz inputs must be refused for the reason they were
// kept, and real fonts must pass.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "tests/render/render_test_support.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Case {
  std::string path;
  std::string refusal;  // empty: the font passes
};

TEST(FontValidation, RefusesDamagedOutlinesAndPassesRealFonts) {
  const std::string corpus = BRIGHTPATH_FONT_CORPUS;
  const Case cases[] = {
      {corpus + "/andika_subset.ttf", ""},
      {engine::render::testing::kSystemFont, ""},
      {corpus + "/crash_lone_off_curve_point", "glyph ends on a lone off-curve point"},
      {corpus + "/crash_component_moves_points_out_of_range",
       "glyph component moves points out of range"},
      // Made by fuzz/make_composite_fonts.py: a chain of 65535 components
      // (the rasteriser's recursion overflows the stack), a fan of two
      // components per glyph over 24 glyphs (2^23 outline copies to draw),
      // and a shallow fan of twelve per glyph (12^6 copies).
      {corpus + "/crash_component_chain", "glyph components nested too deep"},
      {corpus + "/hang_component_fan", "glyph components nested too deep"},
      {corpus + "/hang_component_fan_wide", "glyph components expand too far"},
      // Found by fuzzing: the glyph count's table at offset 0, which the
      // rasteriser takes for no table at all.
      {corpus + "/crash_table_at_offset_zero", "table inside the directory"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> data = readFile(c.path);
    ASSERT_FALSE(data.empty()) << c.path;
    std::string error;
    const bool valid = engine::render::validateTrueType(data.data(), data.size(), &error);
    EXPECT_EQ(valid, c.refusal.empty()) << c.path << ": " << error;
    EXPECT_EQ(error, c.refusal) << c.path;
  }
}

}  // namespace
