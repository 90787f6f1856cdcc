// The guess-the-object screen's pixels: the covers hide the pictures until
// they are thrown off, each picture then shows in its box behind the
// box's front, and the marks lie on top of the boxes they answer. Needs an
// off-screen GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/needs_gl.h"
#include "tests/support/png_image.h"

namespace {

using testing_support::JsonValue;
using testing_support::RunResult;

using Image = testing_support::PngImage;

// A picture on the 1024 x 768 frame, centred at a design point with a
// per-axis scale.
struct Placed {
  const Image* image = nullptr;
  float centreX = 0, centreY = 0, scaleX = 1, scaleY = 1;

  // The picture's pixel under frame pixel (x, y) (rows from the top), or
  // false off the picture.
  bool pixelUnder(int x, int y, int& px, int& py) const {
    const float designY = 768 - (float(y) + 0.5f);
    const float u = (float(x) + 0.5f - centreX) / scaleX + float(image->width) / 2;
    const float v = float(image->height) / 2 - (designY - centreY) / scaleY;
    px = int(std::floor(u)), py = int(std::floor(v));
    return px >= 0 && py >= 0 && px < image->width && py < image->height;
  }
  bool coversAnything(int x, int y) const {
    int px, py;
    if (!pixelUnder(x, y, px, py)) return false;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const int qx = px + dx, qy = py + dy;
        if (qx < 0 || qy < 0 || qx >= image->width || qy >= image->height) continue;
        if (image->at(qx, qy)[3] > 0) return true;
      }
    }
    return false;
  }
  // Whether the pixel lies in a flat, opaque part of the picture, where
  // filtering cannot change its colour; gives that colour.
  bool flatColourAt(int x, int y, const uint8_t*& colour) const {
    int px, py;
    if (!pixelUnder(x, y, px, py)) return false;
    if (px < 2 || py < 2 || px >= image->width - 2 || py >= image->height - 2) return false;
    colour = image->at(px, py);
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const uint8_t* n = image->at(px + dx, py + dy);
        if (n[3] < 255) return false;
        for (int c = 0; c < 3; ++c) {
          if (std::abs(n[c] - colour[c]) > 6) return false;
        }
      }
    }
    return true;
  }
};

struct Coverage {
  int checked = 0, differing = 0;
};

// Compares the frame with the picture wherever it is flat and opaque and
// none of the pictures drawn above it comes near.
Coverage compare(const Image& frame, const Placed& picture, const std::vector<Placed>& above) {
  Coverage result;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint8_t* expected = nullptr;
      if (!picture.flatColourAt(x, y, expected)) continue;
      bool hidden = false;
      for (const Placed& p : above) hidden = hidden || p.coversAnything(x, y);
      if (hidden) continue;
      ++result.checked;
      const uint8_t* seen = frame.at(x, y);
      for (int c = 0; c < 3; ++c) {
        if (std::abs(seen[c] - expected[c]) > 10) {
          ++result.differing;
          break;
        }
      }
    }
  }
  return result;
}

Image loadAsset(const std::string& name) {
  Image image;
  EXPECT_TRUE(image.load(std::string(BRIGHTPATH_ASSET_DIR) + "/" + name)) << name;
  return image;
}

TEST(GuessObjectImage, CoversPicturesAndMarksAreDrawnInTheirOrder) {
  // Letter 5 at this start time: boxes 1, 2, 3 stand in slots 1, 2, 3, and
  // the dumps below say so.
  testing_support::RunOptions options;
  options.args = {"--screen", "phase_4_guess_objects", "--letter",  "5", "--level",
                  "4",        "--start-time",          "1767225602"};
  const RunResult run = testing_support::runGame(
      "wait 1.85\nscreenshot closed\ndump\nwait 2.25\nscreenshot open\ntap 784 353\n"
      "wait 0.6\ntap 238.4 353\nwait 2.5\nscreenshot answered\ndump\n",
      options);
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto shots = run.ofKind("screenshot");
  ASSERT_EQ(shots.size(), 3u);
  if ((*shots[0])["skipped"].asBool()) SKIP_WITHOUT_GL_UNLESS_CI((*shots[0])["reason"].asString());
  Image closed, open, answered;
  ASSERT_TRUE(closed.load(run.workDir + "/closed.png"));
  ASSERT_TRUE(open.load(run.workDir + "/open.png"));
  ASSERT_TRUE(answered.load(run.workDir + "/answered.png"));

  // Where each box stands and what it holds, from the dump.
  const JsonValue& dump = *run.ofKind("dump")[0];
  std::vector<float> boxX;
  std::vector<std::string> objects;
  for (const JsonValue& node : dump["nodes"].items()) {
    if (node["image"].asString() == "p7_box_1.png")
      boxX.push_back(float(node["pos"][0].asNumber()));
    if (node["image"].asString().rfind("p2_alpha_obj_", 0) == 0) {
      objects.push_back(node["image"].asString());
    }
  }
  ASSERT_EQ(boxX.size(), 3u);
  ASSERT_EQ(objects.size(), 3u);
  ASSERT_NEAR(boxX[0], 238.4f, 1e-3);
  ASSERT_NEAR(boxX[2], 784.0f, 1e-3);

  // The screen layer squeezes everything to 0.8 across.
  const Image cover = loadAsset("p7_box3.png");
  const Image front = loadAsset("p7_box_2.png");
  const Image rightTick = loadAsset("p6_right_tick.png");
  const Image wrongTick = loadAsset("p6_wrong_tick.png");
  for (int box = 0; box < 3; ++box) {
    const Placed coverAt{&cover, boxX[size_t(box)], 353, 0.8f, 1};
    const Coverage covered = compare(closed, coverAt, {});
    EXPECT_GT(covered.checked, 5000) << "box " << box + 1;
    EXPECT_EQ(covered.differing, 0) << "box " << box + 1 << " closed";

    const Image object = loadAsset(objects[size_t(box)]);
    const Placed objectAt{&object, boxX[size_t(box)], 403, 0.8f, 1};
    const Placed frontAt{&front, boxX[size_t(box)], 353, 0.8f, 1};
    const Coverage shown = compare(open, objectAt, {frontAt});
    EXPECT_GT(shown.checked, 1000) << objects[size_t(box)];
    EXPECT_EQ(shown.differing, 0) << objects[size_t(box)];
    // The front of the box lies over the picture.
    EXPECT_EQ(compare(open, frontAt, {}).differing, 0) << "box " << box + 1;
  }

  // Before the answer no mark is seen; after it the tick lies on box 1 and
  // the cross on box 3.
  const Placed tickAt{&rightTick, boxX[0], 353, 0.8f, 1};
  const Placed crossAt{&wrongTick, boxX[2], 353, 0.8f, 1};
  for (const Placed& mark : {tickAt, crossAt}) {
    const Coverage before = compare(open, mark, {});
    EXPECT_GT(before.differing, before.checked / 2);
    const Coverage after = compare(answered, mark, {});
    EXPECT_GT(after.checked, 3000);
    EXPECT_EQ(after.differing, 0);
  }
}

}  // namespace
