// Small fixed scenes drawn off screen through the GLES2 device and compared
// with reference pictures; a few pixels are also checked by hand where the
// picture's meaning is exact (holes, paint, halves of a transition).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/render/canvas.h"
#include "engine/render/clipping_node.h"
#include "engine/render/frame_drawing.h"
#include "engine/render/label.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "image_compare.h"
#include "offscreen_render_test.h"

namespace engine::render {
namespace {
using testing::Rgba;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Draws scenes on the surface shared by the suite and reads the pixels back. Without a surface
// setUpSurface() returns before the base class is set up, so TearDown must leave the base class
// alone as well.
class RenderImageTest : public testing::OffscreenRenderTest<kWidth, kHeight> {
 protected:
  void SetUp() override {
    if (!setUpSurface()) return;
    paintImages();
  }
  void TearDown() override {
    if (!surface_) return;
    // The renderer outlives the single test and its error count keeps adding up, so it is compared
    // with the count taken at this test's start.
    EXPECT_EQ(surface_->renderer().errorCount(), errorsBefore_) << "GL errors in this test";
    RenderTest::TearDown();
  }

  void paintImages() {
    errorsBefore_ = surface_->renderer().errorCount();
    // Coral body, teal head on the right, white stripe along the top.
    assets.writeImage("arrow.png", 40, 24, [](int x, int y) {
      if (y < 4) return Rgba{255, 255, 255, 255};
      return x < 27 ? Rgba{255, 107, 107, 255} : Rgba{46, 196, 182, 255};
    });
    assets.writeImage("bg.png", kWidth, kHeight, [](int, int y) {
      if (y >= kHeight - 40) return Rgba{124, 207, 90, 255};
      // The sky's colour depends on the row alone. Row 41 gives t = 41 * 255 / 240 = 43, so its
      // red is 143 + 84 * 43 / 255 = 157.
      const int t = y * 255 / kHeight;
      return Rgba{uint8_t(143 + (227 - 143) * t / 255), uint8_t(211 + (246 - 211) * t / 255), 255,
                  255};
    });
    // A white T with a faint halo (alpha 0.03, below the 0.05 threshold).
    assets.writeImage("letter.png", 90, 110, [](int x, int y) {
      const bool bar = y >= 10 && y < 35 && x >= 10 && x < 80;
      const bool stem = y >= 35 && y < 100 && x >= 33 && x < 57;
      if (bar || stem) return Rgba{255, 255, 255, 255};
      return Rgba{255, 255, 255, 8};
    });
    assets.writeImage("dot.png", 16, 16, [](int x, int y) {
      // Alpha falls evenly from the centre and reaches 0 at a distance of 8. In the corners d is
      // about 1.33, and the clamp keeps the negative result out of the uint8_t conversion.
      const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.0f;
      const auto a = uint8_t(std::clamp(1.0f - d, 0.0f, 1.0f) * 255);
      return Rgba{255, 255, 255, a};
    });
    // The block in one corner here and the off-centre disc in right.png make a shifted or mirrored
    // picture recognisable.
    assets.writeImage("left.png", kWidth, kHeight, [](int x, int y) {
      if (x < 80 && y < 60) return Rgba{155, 93, 229, 255};
      return Rgba{255, 159, 28, 255};
    });
    assets.writeImage("right.png", kWidth, kHeight, [](int x, int y) {
      if (std::hypot(x - 240, y - 70) < 40) return Rgba{255, 210, 63, 255};
      return Rgba{46, 196, 182, 255};
    });
  }

  // Draws a bare tree without going through drawFrame. A Scene, and so a TransitionScene, picks
  // the other overload.
  std::vector<uint8_t> render(Node& root) {
    Renderer& renderer = surface_->renderer();
    renderer.beginFrame({kWidth, kHeight});
    root.visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    return surface_->readPixels();
  }
  // A whole frame of a scene, as the runtime draws it (transitions too).
  std::vector<uint8_t> render(Scene& scene) {
    drawFrame(surface_->renderer(), scene, {kWidth, kHeight});
    return surface_->readPixels();
  }

  // The pixel at world point (x, y) (origin bottom-left).
  static Rgba at(const std::vector<uint8_t>& rgba, int x, int y) {
    // The rows arrive top first: world point (0, 0) is in row 239, at byte 239 * 320 * 4 = 305920.
    const uint8_t* p = &rgba[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  static void expectNear(Rgba actual, Rgba expected, const char* what, int tolerance = 6) {
    // Alpha is left out of the comparison.
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
  }
  static void expectMatches(const std::string& name, const std::vector<uint8_t>& rgba) {
    // An empty string means that the picture matches; otherwise it holds the text shown with the
    // failure.
    const std::string mismatch = testing::compareWithReference(name, kWidth, kHeight, rgba);
    EXPECT_TRUE(mismatch.empty()) << name << ": " << mismatch;
  }

  int errorsBefore_ = 0;
};

TEST_F(RenderImageTest, SpritesRotatedMirroredAndAnchored) {
  auto root = Node::create();
  root->addChild(Sprite::create("bg.png"))->setPosition(160, 120);
  // Turns, negative scales and flips are combined with anchors off the centre, because a mistake
  // about the anchor then moves the sprite visibly.
  const struct {
    Vec2 position, anchor, scale;
    float rotation;
    bool flipX;
    uint8_t opacity;
    Color3B tint;
  } sprites[] = {
      {{50, 200}, {0.5f, 0.5f}, {1, 1}, 0, false, 255, {255, 255, 255}},
      {{130, 200}, {0, 0}, {1, 1}, 30, false, 255, {255, 255, 255}},
      {{250, 200}, {1, 0.5f}, {-1, 1}, 0, false, 255, {255, 255, 255}},
      {{60, 110}, {0.5f, 0.5f}, {2, 1}, 0, true, 128, {120, 255, 120}},
      {{160, 100}, {0.5f, 0}, {1.5f, 1.5f}, 90, false, 255, {255, 255, 255}},
      {{250, 60}, {0.5f, 0.5f}, {1, -2}, -45, false, 255, {255, 255, 255}},
  };
  for (const auto& s : sprites) {
    Sprite* sprite = root->addChild(Sprite::create("arrow.png"));
    sprite->setPosition(s.position);
    sprite->setAnchorPoint(s.anchor);
    sprite->setScale(s.scale.x, s.scale.y);
    sprite->setRotation(s.rotation);
    sprite->setFlippedX(s.flipX);
    sprite->setOpacity(s.opacity);
    sprite->setColor(s.tint);
  }
  const auto pixels = render(*root);
  // The plain arrow: head on the right. The mirrored one's anchor is its
  // right edge, which mirroring turns to the left: it spans x 250..290
  // with its head on the left.
  const Rgba coral{255, 107, 107, 255}, teal{46, 196, 182, 255};
  // The plain arrow spans x 30..70 and its head begins at 30 + 27 = 57, so 65 is head and 35 is
  // body. Height 198 is below the white stripe, which covers y 208..212.
  expectNear(at(pixels, 50 + 15, 198), teal, "plain head");
  expectNear(at(pixels, 50 - 15, 198), coral, "plain body");
  expectNear(at(pixels, 255, 198), teal, "mirrored head");
  expectNear(at(pixels, 285, 198), coral, "mirrored body");
  // Height 198 is image row 239 - 198 = 41 of the background, whose gradient gives this colour.
  expectNear(at(pixels, 245, 198), {157, 216, 255, 255}, "only sky left of the mirrored sprite");
  expectMatches("sprites_rotated_mirrored_anchored", pixels);
}

TEST_F(RenderImageTest, LabelInATrueTypeFont) {
  if (!assets.copyIn(testing::kSystemFont, "font.ttf")) GTEST_SKIP() << "font not installed";
  auto root = Node::create();
  root->addChild(Sprite::create("bg.png"))->setPosition(160, 120);
  Label* title = root->addChild(Label::createWithTTF("Brightpath Ag", "font.ttf", 44));
  title->setPosition(160, 170);
  title->setTextColor({58, 58, 74});
  Label* turned = root->addChild(Label::createWithTTF("abc xyz", "font.ttf", 30));
  turned->setPosition(160, 80);
  turned->setRotation(-12);
  turned->setTextColor({255, 107, 107});
  const auto pixels = render(*root);
  expectMatches("label_truetype", pixels);
}

TEST_F(RenderImageTest, TracingCoverShowsPaintOnlyThroughTheLetter) {
  // Three layers from back to front: the white letter, the canvas with the paint, and a cover
  // showing the background. The cover is clipped twice: the outer node limits it to the stencil
  // picture, and the inverted inner node leaves it out where the letter is. Paint is therefore
  // seen through the letter's shape and hidden elsewhere.
  auto root = Node::create();
  root->addChild(Sprite::create("letter.png"), 0)->setPosition(110, 130);
  Canvas* canvas = root->addChild(Canvas::create(kWidth, kHeight), 1);
  canvas->setPosition(160, 120);

  auto outerStencil = Sprite::create("bg.png");
  outerStencil->setPosition(160, 120);
  ClippingNode* outer = root->addChild(ClippingNode::create(std::move(outerStencil)), 2);
  // With this size, a centred anchor and this position, the node's own origin falls on world (0,
  // 0). Its children can then use world coordinates, and the letter in the stencil lies exactly
  // over the visible one.
  outer->setContentSize({kWidth, kHeight});
  outer->setAnchorPoint({0.5f, 0.5f});
  outer->setPosition(160, 120);
  auto holder = Node::create();
  holder->addChild(Sprite::create("letter.png"))->setPosition(110, 130);
  ClippingNode* inner = outer->addChild(ClippingNode::create(std::move(holder)));
  inner->setInverted(true);
  // The halo's alpha is 8 / 255, about 0.03, so it stays below the threshold and only the solid T
  // counts as stencil.
  inner->setAlphaThreshold(0.05f);
  inner->addChild(Sprite::create("bg.png"))->setPosition(160, 120);

  // A brush stroke from the lower left to the upper right, one dot a unit.
  auto dot = Sprite::create("dot.png");
  dot->setColor({255, 210, 3});
  dot->setScale(1.5f);
  const Vec2 from{40, 100}, to{200, 180};
  canvas->begin();
  const float length = from.distance(to);
  // The stroke is about 178.9 units long, which makes 179 dots. Each is 16 * 1.5 = 24 pixels wide,
  // so neighbours overlap into a closed line.
  for (float i = 0; i < length; i += 1) {
    dot->setPosition(from + (to - from) * (i / length));
    // One sprite outside the tree serves for all dots, so its state has to be taken at each call,
    // before the next position is set.
    canvas->drawNode(*dot);
  }
  canvas->end();
  // All dots share one texture and blend mode, so the whole stroke has to go out as a single
  // batch.
  EXPECT_EQ(canvas->lastPassDrawCalls(), 1);

  const auto pixels = render(*root);
  // Letter T occupies x 65..155, y 75..185 (its bar at the top).
  const Rgba yellow{255, 210, 3, 255};
  // Both probes lie on the stroke's centre line. At x 110 it has covered 70 / 160 of the way, so y
  // is 100 + 80 * 70 / 160 = 135; at x 142 the same sum gives 151.
  expectNear(at(pixels, 110, 135), yellow, "paint on the stem shows");
  expectNear(at(pixels, 142, 151), yellow, "paint on the bar shows");
  expectNear(at(pixels, 80, 165), {255, 255, 255, 255}, "unpainted bar stays white");
  expectNear(at(pixels, 110, 100), {255, 255, 255, 255}, "unpainted stem stays white");
  const Rgba sky = at(pixels, 40, 100);  // the stroke's start: outside the letter
  // The paint has a blue of 3 and a red of 255, so high blue with lower red can only be the cover.
  EXPECT_GT(sky.b, 240) << "paint outside the letter is hidden";
  EXPECT_LT(sky.r, 240);
  // Both points have the same height and so the same sky colour, but x 70 is inside the letter's
  // picture and x 60 outside it.
  expectNear(at(pixels, 70, 90), at(pixels, 60, 90), "the faint halo cuts no hole", 3);
  expectMatches("tracing_cover_paint", pixels);
  // Drawn again, unchanged: from the picture the covers keep.
  render(*root);
  // The frame before gives the nodes a chance to see that nothing changed; this one must match the
  // same reference as the direct drawing.
  const auto kept = render(*root);
  EXPECT_TRUE(outer->holdsCachedPicture());
  expectMatches("tracing_cover_paint", kept);
}

// The tracing cover again: a clipping node keeps a picture of what it clips
// once that has stayed the same for a frame, and every change of the
// stencil, the mask, the content or the clip itself shows at once, as the
// changed scene drawn afresh.
struct CoverScene {
  // The tree owns all the nodes; the pointers below are for the changes made by the test and are
  // valid as long as root is.
  std::unique_ptr<Node> root = Node::create();
  ClippingNode* outer = nullptr;
  ClippingNode* inner = nullptr;
  Sprite* outerStencil = nullptr;
  Sprite* mask = nullptr;
  Sprite* content = nullptr;
  Sprite* arrow = nullptr;

  CoverScene() {
    root->addChild(Sprite::create("right.png"), 0)->setPosition(160, 120);
    auto stencil = Sprite::create("bg.png");
    stencil->setPosition(160, 120);
    // Scaled to 256 x 192, the stencil leaves a border where right.png shows, so a change of the
    // stencil's size or place can be seen.
    stencil->setScale(0.8f);
    // Taken before the move below, which leaves the local pointer empty.
    outerStencil = stencil.get();
    outer = root->addChild(ClippingNode::create(std::move(stencil)), 2);
    outer->setContentSize({kWidth, kHeight});
    outer->setAnchorPoint({0.5f, 0.5f});
    outer->setPosition(160, 120);
    auto holder = Node::create();
    mask = holder->addChild(Sprite::create("letter.png"));
    mask->setPosition(110, 130);
    inner = outer->addChild(ClippingNode::create(std::move(holder)));
    inner->setInverted(true);
    inner->setAlphaThreshold(0.05f);
    content = inner->addChild(Sprite::create("left.png"));
    content->setPosition(160, 120);
    arrow = inner->addChild(Sprite::create("arrow.png"), 1);
    arrow->setPosition(230, 60);
  }
};

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // One more than two bytes can differ, so pictures of unequal size fail every tolerance.
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
  }
  return largest;
}

TEST_F(RenderImageTest, KeptClippingPictureFollowsEveryChange) {
  // Each change is run twice, on a scene with a kept picture and on a new one, so it must depend
  // on nothing but the scene it gets.
  const std::vector<std::pair<const char*, std::function<void(CoverScene&)>>> changes = {
      {"content moves", [](CoverScene& s) { s.arrow->setPosition(90, 160); }},
      {"content turns", [](CoverScene& s) { s.arrow->setRotation(30); }},
      {"content tinted",
       [](CoverScene& s) {
         s.content->setColor({120, 255, 120});
       }},
      {"content fades", [](CoverScene& s) { s.arrow->setOpacity(90); }},
      {"content hidden", [](CoverScene& s) { s.arrow->setVisible(false); }},
      {"content picture changes", [](CoverScene& s) { s.arrow->setTexture("dot.png"); }},
      {"content added",
       [](CoverScene& s) { s.inner->addChild(Sprite::create("dot.png"))->setPosition(200, 150); }},
      {"mask moves", [](CoverScene& s) { s.mask->setPosition(150, 110); }},
      {"stencil shrinks", [](CoverScene& s) { s.outerStencil->setScale(0.5f); }},
      {"clip no longer inverted", [](CoverScene& s) { s.inner->setInverted(false); }},
      {"threshold raised", [](CoverScene& s) { s.inner->setAlphaThreshold(1); }},
      {"whole node moves", [](CoverScene& s) { s.outer->setPosition(150, 130); }},
  };
  Renderer& renderer = surface_->renderer();
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // A new scene for every change, so that the changes do not add up.
    CoverScene live;
    const auto drawn = render(*live.root);
    // Read before the next frame replaces it: the cost of drawing the cover directly.
    const uint64_t directCalls = renderer.lastFrameDrawCalls();
    render(*live.root);
    const auto kept = render(*live.root);
    ASSERT_TRUE(live.outer->holdsCachedPicture()) << "an unchanged cover is drawn afresh";
    // Fewer draw calls show that the kept picture was really used, and not just that a node holds
    // one.
    EXPECT_LT(renderer.lastFrameDrawCalls(), directCalls);
    EXPECT_LE(largestDifference(kept, drawn), 2) << "the kept picture differs from the cover";

    change(live);
    // Has not been drawn before, so it cannot show a picture kept from the old state and serves as
    // the expected result.
    CoverScene fresh;
    change(fresh);
    const auto expected = render(*fresh.root);
    // If the change altered no pixel, an outdated picture would pass the loop below unnoticed.
    EXPECT_GT(largestDifference(expected, drawn), 2) << "the change shows nothing";
    // Frame 0 must show the change at once; the later frames cover the time when a new picture may
    // be kept and used in its turn.
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_LE(largestDifference(render(*live.root), expected), 2) << "frame " << frame;
    }
  }
}

TEST_F(RenderImageTest, ParticleBurstAtAFixedSeed) {
  auto root = Node::create();
  ParticleDefinition d;
  // 400 a second for 0.2 s makes 80 births, just what the pool holds.
  d.maxParticles = 80;
  d.emissionRate = 400;
  d.duration = 0.2f;
  d.life = 1.2f;
  d.lifeVariance = 0.3f;
  d.speed = 110;
  d.speedVariance = 40;
  d.angleVariance = 180;
  d.gravityY = -120;
  d.startSize = 18;
  d.startSizeVariance = 6;
  d.endSize = 6;
  d.startColor = {1, 0.82f, 0.25f, 1};
  d.startColorVariance = {0, 0.15f, 0.2f, 0};
  d.endColor = {1, 0.42f, 0.42f, 0.4f};
  d.textureFile = "dot.png";
  ParticleSystem* burst = root->addChild(ParticleSystem::createWithDefinition(d));
  burst->setPosition(110, 140);
  // Fixed seeds and a fixed time step make the random spread repeatable, without which no
  // reference picture could match.
  burst->setSeed(2024);
  d.blend = BlendMode::additive();
  d.startColor = {0.2f, 0.6f, 1, 1};
  d.endColor = {0.6f, 0.2f, 1, 0};
  ParticleSystem* glow = root->addChild(ParticleSystem::createWithDefinition(d));
  glow->setPosition(220, 110);
  glow->setSeed(7);
  // Half a second in all: emission ended after 0.2 s, but the shortest life is 1.2 - 0.3 = 0.9 s,
  // so the particles are still in flight.
  for (int frame = 0; frame < 30; ++frame) {
    burst->update(1.0f / 60);
    glow->update(1.0f / 60);
  }
  EXPECT_FALSE(burst->isActive());
  EXPECT_GT(burst->particleCount(), 0);
  expectMatches("particle_burst_seeded", render(*root));
}

TEST_F(RenderImageTest, TransitionsHalfwayAndAtTheirQuarterPoints) {
  const Rgba orange{255, 159, 28, 255}, teal{46, 196, 182, 255}, black{0, 0, 0, 255};
  // Two rows share the name of the right-hand slide: they probe both halves of the same picture,
  // the old scene on the left and the new one on the right. The flips are probed where no scene
  // should be, near an edge while the picture is narrowed and at the centre when it is edge-on.
  const struct {
    const char* name;
    TransitionKind kind;
    float progress;
    Vec2 probe;  // a world point whose colour is known
    Rgba expected;
  } cases[] = {
      {"transition_flip_x_quarter", TransitionKind::kFlipX, 0.25f, {315, 120}, black},
      {"transition_flip_x_half", TransitionKind::kFlipX, 0.5f, {160, 120}, black},
      {"transition_flip_y_three_quarters", TransitionKind::kFlipY, 0.75f, {5, 235}, black},
      {"transition_slide_in_l_half", TransitionKind::kSlideInL, 0.5f, {20, 20}, teal},
      {"transition_slide_in_r_half", TransitionKind::kSlideInR, 0.5f, {100, 120}, orange},
      {"transition_slide_in_r_half", TransitionKind::kSlideInR, 0.5f, {220, 20}, teal},
      {"transition_fade_quarter",
       TransitionKind::kFadeBlack,
       0.25f,
       {200, 120},
       {128, 80, 14, 255}},
      {"transition_fade_half", TransitionKind::kFadeBlack, 0.5f, {200, 120}, black},
  };
  for (const auto& c : cases) {
    auto out = Scene::create();
    out->addChild(Sprite::create("left.png"))->setPosition(160, 120);
    auto in = Scene::create();
    in->addChild(Sprite::create("right.png"))->setPosition(160, 120);
    // The incoming scene is passed before the outgoing one. With a duration of 1, the seconds
    // advanced below equal the progress.
    TransitionScene transition(c.kind, 1, std::move(in), std::move(out));
    transition.advance(c.progress);
    const auto pixels = render(transition);
    // The fade is black at the halfway point, so a quarter of the way leaves half the brightness:
    // orange 255, 159, 28 becomes about 128, 80, 14.
    expectNear(at(pixels, int(c.probe.x), int(c.probe.y)), c.expected, c.name, 8);
    expectMatches(c.name, pixels);
  }
}

}  // namespace
}  // namespace engine::render
