#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "render_test_support.h"

namespace engine::render {
namespace {

class TextureCacheTest : public testing::RenderTest {
 protected:
  // Sprites register their pages in this same global cache, which is why the page user counts
  // below can be read through it.
  TextureCache& cache() { return textureCache(); }
};

TEST_F(TextureCacheTest, BadImagesBecomeReportedPlaceholders) {
  assets.writeSolid("good.png", 30, 20, {1, 2, 3, 255});
  assets.writeText("garbage.png", "not a png at all");
  // A well-formed PNG one pixel past the side limit, so only its size can get it refused.
  assets.writeSolid("huge.png", kMaxImageSide + 1, 1, {0, 0, 0, 255});
  // A valid header with the pixel data cut off.
  assets.writeSolid("big.png", 64, 64, {9, 9, 9, 255});
  {
    std::ifstream in(assets.path("big.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep the full header and
    // just 7 bytes of what follows.
    assets.writeText("truncated.png", bytes.substr(0, 40));
  }
  const struct {
    const char* name;
    bool usable;
    Size size;
  } cases[] = {
      {"good.png", true, {30, 20}},
      {"absent.png", false, TextureCache::kPlaceholderSize},
      {"garbage.png", false, TextureCache::kPlaceholderSize},
      {"huge.png", false, TextureCache::kPlaceholderSize},
      {"../escape.png", false, TextureCache::kPlaceholderSize},
  };
  // Each name is looked up three ways, yet the list checked afterwards holds each bad name once,
  // in the order of the cases.
  for (const auto& c : cases) {
    EXPECT_EQ(cache().isUsable(c.name), c.usable) << c.name;
    EXPECT_EQ(cache().imageSize(c.name), c.size) << c.name;
    auto sprite = Sprite::create(c.name);
    EXPECT_EQ(sprite->getContentSize(), c.size) << c.name;
  }
  EXPECT_EQ(missing,
            (std::vector<std::string>{"absent.png", "garbage.png", "huge.png", "../escape.png"}));

  // The header reads; the pixels do not: reported once, at decode.
  const ImageRef& truncated = cache().image("truncated.png");
  EXPECT_EQ(truncated.size, Size(64, 64));
  EXPECT_TRUE(cache().decodePage(truncated.page).pixels.empty());
  // Decoding a second time must fail again without adding a second report.
  EXPECT_TRUE(cache().decodePage(truncated.page).pixels.empty());
  EXPECT_EQ(missing.back(), "truncated.png");
  // Four names from the table plus the truncated file.
  EXPECT_EQ(missing.size(), 5u);
}

TEST_F(TextureCacheTest, DecodedPagesArePremultiplied) {
  assets.writeSolid("half.png", 2, 2, {200, 100, 50, 128});
  const DecodedImage image = cache().decodePage(cache().image("half.png").page);
  // 2 x 2 pixels at 4 bytes each; the test stops here on another size, so the indexing below stays
  // in range.
  ASSERT_EQ(image.pixels.size(), 16u);
  // Colour is scaled by alpha: 200 * 128 / 255 is about 100.4, stored as 100. Alpha itself is
  // kept.
  EXPECT_EQ(image.pixels[0], 100);
  EXPECT_EQ(image.pixels[1], 50);
  EXPECT_EQ(image.pixels[2], 25);
  EXPECT_EQ(image.pixels[3], 128);
}

TEST_F(TextureCacheTest, AtlasIndexResolvesNamesToPageRectangles) {
  assets.writeSolid("atlas/page0.png", 64, 32, {0, 0, 0, 255});
  assets.writeSolid("outside.png", 5, 6, {0, 0, 0, 255});
  // two.png ends at 4 + 28 = 32, exactly the page's height, and is accepted. outside.png would end
  // at 60 + 10 = 70 on a page 64 wide.
  assets.writeText("atlas/index.tsv",
                   "name\tpage\tx\ty\tw\th\n"
                   "one.png\tatlas/page0.png\t0\t0\t10\t12\n"
                   "two.png\tatlas/page0.png\t10\t4\t20\t28\n"
                   "outside.png\tatlas/page0.png\t60\t0\t10\t10\n"
                   "nopage.png\tatlas/absent.png\t0\t0\t4\t4\n"
                   "alsonopage.png\tatlas/absent.png\t4\t0\t4\t4\n");
  // `one` is read again after further lookups, so this relies on references from image() staying
  // valid as more names resolve.
  const ImageRef& one = cache().image("one.png");
  const ImageRef& two = cache().image("two.png");
  EXPECT_EQ(one.page, two.page);
  EXPECT_EQ(two.size, Size(20, 28));
  EXPECT_EQ(two.x, 10);
  EXPECT_EQ(two.y, 4);
  EXPECT_EQ(two.pageWidth, 64);
  // A rectangle beyond its page falls back to the image's own file.
  const ImageRef& outside = cache().image("outside.png");
  EXPECT_NE(outside.page, one.page);
  EXPECT_EQ(outside.size, Size(5, 6));
  // No page and no file of its own: a placeholder; the page is named too,
  // once, however many of its images are asked for.
  EXPECT_EQ(cache().image("nopage.png").page, -1);
  EXPECT_EQ(cache().image("alsonopage.png").page, -1);
  EXPECT_EQ(missing,
            (std::vector<std::string>{"atlas/absent.png", "nopage.png", "alsonopage.png"}));
}

// A quick page: a QOI file the atlas index names, here with the corpus's
// picture and its PNG twin as the picture's own file.
class QoiPageTest : public TextureCacheTest {
 protected:
  void SetUp() override {
    // Must come first: the base sets the assets root that the lookups use.
    TextureCacheTest::SetUp();
    copyCorpus("png_decode/mixed_40x30.png", "mixed.png");
    assets.writeText("atlas/index.tsv",
                     "name\tpage\tx\ty\tw\th\nmixed.png\tatlas/mixed.qoi\t0\t0\t40\t30\n");
  }
  // A `cut` of 0 copies the whole file; any other value keeps that many leading bytes.
  void copyCorpus(const std::string& from, std::string_view to, size_t cut = 0) {
    std::ifstream in(std::string(BRIGHTPATH_FUZZ_CORPUS) + "/" + from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty()) << from;
    assets.writeText(to, cut ? bytes.substr(0, cut) : bytes);
  }
};

TEST_F(QoiPageTest, DecodesToThePicturesPixels) {
  copyCorpus("qoi_decode/mixed_40x30.qoi", "atlas/mixed.qoi");
  const ImageRef& quick = cache().image("mixed.png");
  EXPECT_EQ(quick.size, Size(40, 30));
  EXPECT_EQ(quick.pageWidth, 40);
  const DecodedImage fromQoi = cache().decodePage(quick.page);
  std::string error;
  DecodedImage fromPng;
  std::ifstream in(assets.path("mixed.png"), std::ios::binary);
  const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Decodes the PNG directly, without the cache, to have pixels to compare with.
  ASSERT_TRUE(decodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), fromPng, &error));
  EXPECT_TRUE(fromQoi.pixels == fromPng.pixels);
  // Both files are 40 x 30, so the size does not tell which was used; the empty list shows the
  // page was not refused.
  EXPECT_TRUE(missing.empty());
}

// Garbled, the page is named once and its picture comes from its own file.
TEST_F(QoiPageTest, GarbledPageFallsBackToThePicturesFile) {
  assets.writeText("atlas/mixed.qoi", "not a picture at all");
  // The text has no readable picture header, so the page is refused during lookup, while the
  // picture's own file can still be chosen.
  const ImageRef& own = cache().image("mixed.png");
  EXPECT_EQ(own.size, Size(40, 30));
  EXPECT_EQ(cache().decodePage(own.page).width, 40);
  EXPECT_EQ(missing, (std::vector<std::string>{"atlas/mixed.qoi"}));
}

// Damaged past its header, the page is named once and draws transparent.
TEST_F(QoiPageTest, CutPageIsNamedAndDecodesToNothing) {
  // 300 bytes keep the 14-byte QOI header, so lookup accepts the page and the failure shows only
  // at decoding, with the page already chosen over the PNG.
  copyCorpus("qoi_decode/mixed_40x30.qoi", "atlas/mixed.qoi", 300);
  EXPECT_TRUE(cache().decodePage(cache().image("mixed.png").page).pixels.empty());
  EXPECT_EQ(missing, (std::vector<std::string>{"atlas/mixed.qoi"}));
}

TEST_F(TextureCacheTest, SpritesCountAsPageUsers) {
  assets.writeSolid("a.png", 4, 4, {0, 0, 0, 255});
  assets.writeSolid("b.png", 4, 4, {0, 0, 0, 255});
  // Lookups alone do not count as use: with two sprites on the page the count below is 2.
  const int a = cache().image("a.png").page, b = cache().image("b.png").page;
  auto first = Sprite::create("a.png");
  auto second = Sprite::create("a.png");
  EXPECT_EQ(cache().pageUsers(a), 2);
  // Changing the texture moves the sprite's count from one page to the other.
  second->setTexture("b.png");
  EXPECT_EQ(cache().pageUsers(a), 1);
  EXPECT_EQ(cache().pageUsers(b), 1);
  first.reset();
  second.reset();
  EXPECT_EQ(cache().pageUsers(a), 0);
  EXPECT_EQ(cache().pageUsers(b), 0);
}

// Pixels decoded elsewhere stand in for the page's file at its next decode,
// once, and only for a page a node uses, at the page's size.
TEST_F(TextureCacheTest, OfferedPixelsStandInOnceForAPageInUse) {
  const DecodedImage offer{2, 1, {1, 2, 3, 255, 4, 5, 6, 255}};
  const struct {
    const char* name;
    bool held;     // a sprite shows it when the pixels are offered
    bool kept;     // and still does at the decode
    int width;     // of the offered pixels
    bool offered;  // the decode returns them
  } cases[] = {
      {"used.png", true, true, 2, true},
      {"unused.png", false, false, 2, false},
      {"released.png", true, false, 2, false},
      {"wrong_size.png", true, true, 1, false},
  };
  std::vector<std::unique_ptr<Sprite>> sprites;
  for (const auto& c : cases) {
    assets.writeSolid(c.name, 2, 1, {10, 20, 30, 255});
    if (c.held) sprites.push_back(Sprite::create(c.name));
    cache().image(c.name);
    DecodedImage pixels = offer;
    pixels.width = c.width;
    cache().offerDecodedPage(c.name, std::move(pixels));
    if (c.held && !c.kept) sprites.pop_back();
  }
  for (const auto& c : cases) {
    const int page = cache().image(c.name).page;
    const DecodedImage first = cache().decodePage(page);
    ASSERT_EQ(first.pixels.size(), 8u) << c.name;
    EXPECT_EQ(first.pixels == offer.pixels, c.offered) << c.name;
    EXPECT_EQ(cache().decodePage(page).pixels[0], 10) << c.name << ": the file, the second time";
  }
  EXPECT_TRUE(missing.empty());
}

}  // namespace
}  // namespace engine::render
