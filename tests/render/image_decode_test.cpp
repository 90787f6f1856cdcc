// The QOI decoder against the PNG decoder on the same pictures, and on
// damaged files. The corpus pair mixed_40x30 (made with assets/common/qoi.py)
// uses every QOI operation and translucent pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/image_decode.h"
#include "engine/render/qoi_decode.h"

namespace engine::render {
namespace {

// A file that can't be opened gives an empty vector, which the callers catch by asserting on the
// size.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes the PNG decoder's result as the truth for the QOI file's size and pixels. The ASSERT
// macros return from this helper only, so a calling loop goes on to its next picture.
void expectSamePixels(const std::string& pngPath, const std::string& qoiPath) {
  SCOPED_TRACE(qoiPath);
  const std::vector<uint8_t> png = readBytes(pngPath), qoi = readBytes(qoiPath);
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(qoi.empty());
  DecodedImage fromPng, fromQoi;
  std::string error;
  ASSERT_TRUE(decodePng(png.data(), png.size(), fromPng, &error)) << error;
  ASSERT_TRUE(decodeImage(qoi.data(), qoi.size(), fromQoi, &error)) << error;
  EXPECT_EQ(fromQoi.width, fromPng.width);
  EXPECT_EQ(fromQoi.height, fromPng.height);
  EXPECT_TRUE(fromQoi.pixels == fromPng.pixels);
  int width = 0, height = 0;
  // The size read from the file alone has to agree with the full decode.
  ASSERT_TRUE(readImageFileSize(qoiPath, width, height));
  EXPECT_EQ(width, fromPng.width);
  EXPECT_EQ(height, fromPng.height);
}

TEST(QoiDecode, GivesThePngDecodersPixels) {
  const std::string corpus = BRIGHTPATH_FUZZ_CORPUS;
  expectSamePixels(corpus + "/png_decode/mixed_40x30.png", corpus + "/qoi_decode/mixed_40x30.qoi");
}

// Every quick page of the built assets holds its picture's pixels exactly.
TEST(QoiDecode, QuickAtlasPagesMatchTheirPictures) {
  const std::string assets = BRIGHTPATH_ASSET_DIR;
  std::ifstream index(assets + "/atlas/index.tsv");
  ASSERT_TRUE(index) << "no built assets in " << assets;
  int quickPages = 0;
  for (std::string line; std::getline(index, line);) {
    std::istringstream columns(line);
    std::string name, page;
    std::getline(columns, name, '\t');
    std::getline(columns, page, '\t');
    // Only rows whose second column ends in .qoi are compared. The length test comes first because
    // size() - 4 would wrap round for a shorter string.
    if (page.size() < 4 || page.compare(page.size() - 4, 4, ".qoi") != 0) continue;
    expectSamePixels(assets + "/" + name, assets + "/" + page);
    ++quickPages;
  }
  // Without this the test would pass when the index lists no quick page at all.
  EXPECT_GT(quickPages, 0);
}

TEST(QoiDecode, RefusesDamagedFiles) {
  const std::vector<uint8_t> good =
      readBytes(std::string(BRIGHTPATH_FUZZ_CORPUS) + "/qoi_decode/mixed_40x30.qoi");
  // Guarantees a header and an 8-byte end marker, so the offsets changed below exist.
  ASSERT_GT(good.size(), kQoiHeaderSize + 8);
  const auto changed = [&good](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // Builds a 14-byte header: the magic, width and height with the high byte first, then 4 channels
  // and colour space 0. A width of 1 becomes 0, 0, 0, 1.
  const auto header = [](uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {'q', 'o', 'i', 'f'};
    for (uint32_t v : {width, height}) {
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(v >> shift));
    }
    bytes.push_back(4);
    bytes.push_back(0);
    return bytes;
  };
  const std::vector<uint8_t> endMarker = {0, 0, 0, 0, 0, 0, 0, 1};
  // Adds a correct end marker after the body, so a refusal has to come from the header or the
  // pixel data.
  const auto withBody = [&](std::vector<uint8_t> bytes, std::vector<uint8_t> body) {
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.insert(bytes.end(), endMarker.begin(), endMarker.end());
    return bytes;
  };
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  // In QOI a byte from 0xc0 to 0xfd is a run, with its length less one in the low six bits. So
  // 0xc1 is two pixels, one too many for a 1 by 1 image, and three 0xfd bytes give 3 * 62 = 186
  // pixels of the 16777216 that 4096 by 4096 needs. 0xfe announces three colour bytes, but only
  // one comes before the end marker.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"end marker changed", changed(good.size() - 1, 2)},
      {"a byte after the end marker", trailing},
      {"two channels", changed(12, 2)},
      {"colour space 2", changed(13, 2)},
      {"width 0", withBody(header(0, 1), {0xc0})},
      {"wider than the limit", withBody(header(uint32_t(kMaxImageSide) + 1, 1), {0xc0})},
      {"a huge image in a few bytes", withBody(header(4096, 4096), {0xfd, 0xfd, 0xfd})},
      {"a run past the last pixel", withBody(header(1, 1), {0xc1})},
      {"cut inside a pixel", withBody(header(2, 1), {0xfe, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), image, &error));
    // A refusal must also leave no partly decoded pixels behind and must give a reason.
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_FALSE(error.empty());
  }
  // Cut anywhere, the file is refused.
  for (size_t size = 0; size < good.size(); ++size) {
    DecodedImage image;
    std::string error;
    // Calls the QOI decoder directly, so cuts inside the magic, down to zero bytes, reach it too.
    // The loop stops one byte short of the full file, which is valid.
    ASSERT_FALSE(decodeQoi(good.data(), size, image, &error)) << "cut to " << size << " bytes";
    ASSERT_TRUE(image.pixels.empty());
  }
}

}  // namespace
}  // namespace engine::render
