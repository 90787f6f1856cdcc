#include "platform/desktop/first_pages_ahead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "render_test_support.h"

namespace platform::desktop {
namespace {

class FirstPagesAheadTest : public engine::render::testing::RenderTest {
 protected:
  // A 2 x 1 QOI picture: one pixel of the colour, then a run of one.
  void writeQoi(const std::string& name, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const std::string qoi = std::string("qoif") + std::string("\0\0\0\2\0\0\0\1\4\0", 10) +
                            std::string{char(0xff), char(r), char(g), char(b), char(a)} +
                            char(0xc0) + std::string(7, '\0') + '\1';
    assets.writeText(name, qoi);
  }
};

// The QOI pages of the atlas are decoded on the thread and stand in for their
// files at the first decode (here the files are garbled after the hand-over);
// the PNG pages are left to the texture cache, which reports them as ever.
TEST_F(FirstPagesAheadTest, QoiPagesComeDecodedAndTheRestFromTheirFiles) {
  writeQoi("atlas/logo.qoi", 200, 100, 50, 128);
  assets.writeSolid("atlas/rest.png", 2, 1, {1, 2, 3, 255});
  assets.writeText("atlas/index.tsv",
                   "name\tpage\tx\ty\tw\th\n"
                   "logo.png\tatlas/logo.qoi\t0\t0\t2\t1\n"
                   "rest.png\tatlas/rest.png\t0\t0\t2\t1\n");
  FirstPagesAhead ahead(assets.root());
  const auto logo = engine::render::Sprite::create("logo.png");
  const auto rest = engine::render::Sprite::create("rest.png");
  ahead.handOver();
  ahead.handOver();  // once only
  for (const char* page : {"atlas/logo.qoi", "atlas/rest.png"}) assets.writeText(page, "garbled");

  engine::render::TextureCache& cache = engine::render::textureCache();
  const engine::render::DecodedImage decoded = cache.decodePage(cache.image("logo.png").page);
  const std::vector<uint8_t> premultiplied{100, 50, 25, 128, 100, 50, 25, 128};
  EXPECT_EQ(decoded.pixels, premultiplied);
  EXPECT_TRUE(cache.decodePage(cache.image("rest.png").page).pixels.empty());
  EXPECT_EQ(missing, (std::vector<std::string>{"atlas/rest.png"}));
}

// A QOI page cut short after its header is not handed over: the texture
// cache decodes the file and reports it once, as it does without the thread.
TEST_F(FirstPagesAheadTest, ACutPageIsLeftToTheTextureCache) {
  writeQoi("atlas/logo.qoi", 200, 100, 50, 128);
  std::filesystem::resize_file(assets.path("atlas/logo.qoi"), 18);
  assets.writeText("atlas/index.tsv",
                   "name\tpage\tx\ty\tw\th\nlogo.png\tatlas/logo.qoi\t0\t0\t2\t1\n");
  FirstPagesAhead ahead(assets.root());
  const auto logo = engine::render::Sprite::create("logo.png");
  ahead.handOver();
  engine::render::TextureCache& cache = engine::render::textureCache();
  EXPECT_TRUE(cache.decodePage(cache.image("logo.png").page).pixels.empty());
  EXPECT_EQ(missing, (std::vector<std::string>{"atlas/logo.qoi"}));
}

}  // namespace
}  // namespace platform::desktop
