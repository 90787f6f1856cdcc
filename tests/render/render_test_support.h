// Helpers shared by the render tests: a scratch assets folder with images
// the test paints itself, a fresh director per test, and a log capture.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "platform/desktop/png_writer.h"

namespace engine::render::testing {

struct Rgba {
  uint8_t r, g, b, a;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempAssets {
 public:
  TempAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "render-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    // An atlas index without entries: every picture comes from its own
    // file, as the tests paint them, and no missing index is reported.
    writeText("atlas/index.tsv", "name\tpage\tx\ty\tw\th\n");
  }
  ~TempAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::string& root() const { return root_; }
  std::string path(std::string_view name) const { return root_ + "/" + std::string(name); }

  // Writes a PNG whose pixel (x, y), y down from the top, is paint(x, y).
  void writeImage(std::string_view name, int width, int height,
                  const std::function<Rgba(int x, int y)>& paint) const {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgba c = paint(x, y);
        uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    }
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    ASSERT_TRUE(platform::desktop::writePng(path(name), width, height, rgba)) << name;
  }
  void writeSolid(std::string_view name, int width, int height, Rgba color) const {
    writeImage(name, width, height, [color](int, int) { return color; });
  }
  void writeText(std::string_view name, std::string_view text) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
  }
  // Copies a system file in; false when it is not installed.
  bool copyIn(const std::string& from, std::string_view name) const {
    std::error_code error;
    return std::filesystem::copy_file(from, path(name), error);
  }

 private:
  std::string root_;
};

// Each test starts with a fresh director whose assets are a scratch folder
// and records the names reported missing.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::reset();
    Director::instance().assets().setRoot(assets.root());
    Director::instance().assets().setMissingHook(
        [this](const std::string& name) { missing.push_back(name); });
  }
  void TearDown() override { Director::destroy(); }

  TempAssets assets;
  std::vector<std::string> missing;
};

inline const char* kSystemFont = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";

}  // namespace engine::render::testing
