// The tracing screen's pixels: paint laid everywhere shows only inside the
// two letter shapes, yellow where painted and white where not; everything
// else is exactly the unpainted frame. Needs an off-screen GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/needs_gl.h"
#include "tests/support/png_image.h"

namespace {

using testing_support::RunResult;

using Image = testing_support::PngImage;

// A letter picture placed on the 1024 x 768 frame, centred at a design
// point with a per-axis scale; answers "what does it cover at this pixel".
struct Placed {
  Image image;
  float centreX, centreY, scaleX, scaleY;
  // Alpha of the picture under the frame pixel (x, y), rows from the top.
  int alphaAt(int x, int y) const {
    const float designY = 768 - (float(y) + 0.5f);
    const float u = (float(x) + 0.5f - centreX) / scaleX + float(image.width) / 2;
    const float v = float(image.height) / 2 - (designY - centreY) / scaleY;
    const int px = int(std::floor(u)), py = int(std::floor(v));
    if (px < 0 || py < 0 || px >= image.width || py >= image.height) return 0;
    return image.at(px, py)[3];
  }
  // The least and greatest alpha in a small square around the pixel.
  void alphaRange(int x, int y, int radius, int& low, int& high) const {
    low = 255, high = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        const int a = alphaAt(x + dx, y + dy);
        low = std::min(low, a), high = std::max(high, a);
      }
    }
  }
};

struct LetterCase {
  int letter;
  float smallScaleX, smallScaleY;
};

class TracingImage : public ::testing::TestWithParam<LetterCase> {};

// Horizontal strokes over the lower part of the screen, then a pause so
// that the brush sparkles have faded.
std::string paintBelow(int topY) {
  std::string script = "wait 1.2\nscreenshot before\n";
  for (int y = 4; y <= topY; y += 8) {
    script += "drag 0 " + std::to_string(y) + " 1024 " + std::to_string(y) + " 0.25\n";
  }
  return script + "wait 3\nscreenshot after\n";
}

TEST_P(TracingImage, PaintShowsOnlyInsideTheLetters) {
  const LetterCase c = GetParam();
  constexpr int kPaintedBelow = 380;  // design y
  testing_support::RunOptions options;
  options.args = {"--screen", "phase_1_tracing", "--letter", std::to_string(c.letter)};
  const RunResult run = testing_support::runGame(paintBelow(kPaintedBelow), options);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto shots = run.ofKind("screenshot");
  ASSERT_EQ(shots.size(), 2u);
  if ((*shots[0])["skipped"].asBool()) SKIP_WITHOUT_GL_UNLESS_CI((*shots[0])["reason"].asString());

  Image before, after;
  ASSERT_TRUE(before.load(run.workDir + "/before.png"));
  ASSERT_TRUE(after.load(run.workDir + "/after.png"));
  ASSERT_EQ(before.width, 1024);
  ASSERT_EQ(before.height, 768);

  const std::string assets = BRIGHTPATH_ASSET_DIR;
  const std::string n = std::to_string(c.letter);
  std::vector<Placed> shapes(2), overlays(4);
  ASSERT_TRUE(shapes[0].image.load(assets + "/p1_capital_white_" + n + ".png"));
  ASSERT_TRUE(shapes[1].image.load(assets + "/p1_small_white_" + n + ".png"));
  ASSERT_TRUE(overlays[0].image.load(assets + "/p1_capital_border_" + n + ".png"));
  ASSERT_TRUE(overlays[1].image.load(assets + "/p1_capital_dotted_" + n + ".png"));
  ASSERT_TRUE(overlays[2].image.load(assets + "/p1_small_border_" + n + ".png"));
  ASSERT_TRUE(overlays[3].image.load(assets + "/p1_small_dotted_" + n + ".png"));
  for (int i : {0, 2, 3}) {
    Placed& p = i == 0 ? shapes[0] : overlays[size_t(i - 2)];
    p.centreX = 321, p.centreY = 413, p.scaleX = 1, p.scaleY = 1;
  }
  shapes[1].centreX = 730, shapes[1].centreY = 409;
  shapes[1].scaleX = c.smallScaleX, shapes[1].scaleY = c.smallScaleY;
  for (int i : {2, 3}) {
    overlays[size_t(i)].centreX = 730, overlays[size_t(i)].centreY = 409;
    overlays[size_t(i)].scaleX = c.smallScaleX, overlays[size_t(i)].scaleY = c.smallScaleY;
  }

  int changedOutside = 0, notYellow = 0, notWhite = 0, yellowSeen = 0, whiteSeen = 0;
  std::string firstChanged;  // where, for the failure message
  for (int y = 0; y < 768; ++y) {
    const float designY = 768 - (float(y) + 0.5f);
    for (int x = 0; x < 1024; ++x) {
      // The controls in the top corners move and appear with completion.
      if (designY > 580 && (x < 150 || x > 874)) continue;
      // The two shapes lie apart: at most one of them comes near a pixel.
      int low = 0, high = 0;
      for (const Placed& shape : shapes) {
        shape.alphaRange(x, y, 3, low, high);
        if (high > 0) break;
      }
      const uint8_t* b = before.at(x, y);
      const uint8_t* a = after.at(x, y);
      if (high == 0) {
        // Outside both letters: untouched by paint.
        if (std::abs(a[0] - b[0]) > 2 || std::abs(a[1] - b[1]) > 2 || std::abs(a[2] - b[2]) > 2) {
          if (++changedOutside <= 5) {
            firstChanged += " (" + std::to_string(x) + "," + std::to_string(int(designY)) + ")";
          }
        }
        continue;
      }
      if (low < 255) continue;  // the shapes' soft edges
      bool overlaid = false;
      for (const Placed& o : overlays) {
        int l, h;
        o.alphaRange(x, y, 3, l, h);
        overlaid = overlaid || h > 0;
      }
      if (overlaid) continue;  // outline and dotted guide lie on top
      if (designY < kPaintedBelow - 20) {
        ++yellowSeen;
        if (!(a[0] > 235 && a[1] > 190 && a[1] < 230 && a[2] < 60)) ++notYellow;
      } else if (designY > kPaintedBelow + 40) {
        ++whiteSeen;
        if (!(a[0] > 245 && a[1] > 245 && a[2] > 245)) ++notWhite;
      }
    }
  }
  EXPECT_EQ(changedOutside, 0) << "first at design" << firstChanged;
  EXPECT_GT(yellowSeen, 2000);
  EXPECT_GT(whiteSeen, 2000);
  EXPECT_EQ(notYellow, 0);
  EXPECT_EQ(notWhite, 0);
}

INSTANTIATE_TEST_SUITE_P(Letters, TracingImage,
                         ::testing::Values(LetterCase{1, 1, 1}, LetterCase{9, 1, 1},
                                           LetterCase{13, 0.8f, 0.9f},
                                           LetterCase{23, 0.95f, 0.95f}),
                         [](const auto& info) {
                           return "letter" + std::to_string(info.param.letter);
                         });

}  // namespace

namespace {

int luminance(const uint8_t* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

// The desk is two pictures side by side; on a high-density window their
// join is magnified, and no column of device pixels there may come out
// darker than the desk a design unit to either side of it.
class TracingJoin : public ::testing::TestWithParam<int> {};

TEST_P(TracingJoin, DeskShowsNoSeamBetweenItsPictures) {
  const int scale = GetParam();
  testing_support::RunOptions options;
  options.args = {"--screen", "phase_1_tracing",
                  "--letter", "1",
                  "--window", std::to_string(1024 * scale) + "x" + std::to_string(768 * scale)};
  const RunResult run = testing_support::runGame("wait 1.2\nscreenshot desk\n", options);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto shots = run.ofKind("screenshot");
  ASSERT_EQ(shots.size(), 1u);
  if ((*shots[0])["skipped"].asBool()) SKIP_WITHOUT_GL_UNLESS_CI((*shots[0])["reason"].asString());
  Image desk;
  ASSERT_TRUE(desk.load(run.workDir + "/desk.png"));
  ASSERT_EQ(desk.width, 1024 * scale);

  int worstRows = 0;
  float worstAt = 0;
  for (int x = 506 * scale; x < 522 * scale; ++x) {
    int darkRows = 0;
    for (int y = 0; y < desk.height; ++y) {
      const int here = luminance(desk.at(x, y));
      const int around =
          std::min(luminance(desk.at(x - scale, y)), luminance(desk.at(x + scale, y)));
      if (here < around - 24) ++darkRows;
    }
    if (darkRows > worstRows) worstRows = darkRows, worstAt = float(x) / float(scale);
  }
  EXPECT_LT(worstRows, desk.height / 50) << "a dark column at design x " << worstAt;
}

INSTANTIATE_TEST_SUITE_P(DeviceScales, TracingJoin, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "scale" + std::to_string(info.param); });

}  // namespace
