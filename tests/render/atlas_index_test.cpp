/*
 * Feeds index text straight to parseAtlasIndex, with no files involved, and checks the entries,
 * the skipped-line count and the error text that come back. A wrong header rejects the whole text,
 * while a bad line under a good header is only counted and passed over. A table of texts covers
 * those limits, and a second test checks the values kept for a name.
 */
#include "engine/render/atlas_index.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

constexpr const char* kHeader = "name\tpage\tx\ty\tw\th\n";

struct IndexCase {
  const char* name;
  std::string text;
  bool accepted;
  size_t entries;
  // Bad entry lines only; blank lines are ignored without being counted.
  int skipped;
};

TEST(AtlasIndex, AcceptsWellFormedLinesAndSkipsTheRest) {
  const std::string h = kHeader;
  const IndexCase cases[] = {
      {"header only", h, true, 0, 0},
      {"one entry", h + "a.png\tatlas/p0.png\t0\t0\t10\t20\n", true, 1, 0},
      {"crlf and no final newline", "name\tpage\tx\ty\tw\th\r\na.png\tp.png\t1\t2\t3\t4", true, 1,
       0},
      {"blank lines ignored", h + "\n\na.png\tp.png\t1\t2\t3\t4\n\n", true, 1, 0},
      {"too few fields", h + "a.png\tp.png\t1\t2\t3\n", true, 0, 1},
      {"too many fields", h + "a.png\tp.png\t1\t2\t3\t4\t5\n", true, 0, 1},
      {"negative coordinate", h + "a.png\tp.png\t-1\t2\t3\t4\n", true, 0, 1},
      {"zero width", h + "a.png\tp.png\t1\t2\t0\t4\n", true, 0, 1},
      {"not a number", h + "a.png\tp.png\t1x\t2\t3\t4\n", true, 0, 1},
      {"huge number", h + "a.png\tp.png\t99999999999\t2\t3\t4\n", true, 0, 1},
      {"empty name", h + "\tp.png\t1\t2\t3\t4\n", true, 0, 1},
      {"good after bad", h + "junk\na.png\tp.png\t1\t2\t3\t4\n", true, 1, 1},
      {"wrong header", "name,page,x,y,w,h\na.png\tp.png\t1\t2\t3\t4\n", false, 0, 0},
      {"empty file", "", false, 0, 0},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so entries, counts or an error from one text can't leak into the
    // next.
    AtlasIndex index;
    std::string error;
    EXPECT_EQ(parseAtlasIndex(c.text, index, &error), c.accepted) << c.name;
    EXPECT_EQ(index.entries.size(), c.entries) << c.name;
    EXPECT_EQ(index.skippedLines, c.skipped) << c.name;
    if (!c.accepted) {
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
}

TEST(AtlasIndex, KeepsNamePageAndRectangle) {
  AtlasIndex index;
  // A null error pointer is allowed when the caller doesn't want the message.
  ASSERT_TRUE(parseAtlasIndex(std::string(kHeader) +
                                  "hs_play.png\tatlas/page0.png\t12\t34\t56\t78\n"
                                  "hs_play.png\tatlas/page1.png\t1\t2\t3\t4\n",
                              index, nullptr));
  // A repeated name keeps its last line.
  ASSERT_EQ(index.entries.size(), 1u);
  // The numbers all differ, so swapped fields or a mix of the two lines would show.
  EXPECT_EQ(index.entries.at("hs_play.png"), (AtlasEntry{"atlas/page1.png", 1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine::render
