// Draw submission without GL: batching, stencil levels for clipping nodes,
// canvas passes and texture residency.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/core/view.h"
#include "engine/render/canvas.h"
#include "engine/render/clipping_node.h"
#include "engine/render/frame_drawing.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "recording_device.h"
#include "render_test_support.h"

namespace engine::render {
namespace {
using testing::RecordingDevice;
using testing::Rgba;

// Runs the real renderer and texture cache over small files written for the test, with a recording
// device in place of GL, so that each draw command can be inspected.
class BatchingTest : public testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Two atlas pages; "c.png" is a file of its own.
    assets.writeText("atlas/index.tsv",
                     "name\tpage\tx\ty\tw\th\n"
                     "a.png\tatlas/page0.png\t0\t0\t8\t8\n"
                     "b.png\tatlas/page0.png\t8\t0\t8\t8\n"
                     "x.png\tatlas/page1.png\t0\t0\t8\t8\n");
    // Two 8 x 8 pictures side by side, as the index says: a.png takes the left half and b.png the
    // right.
    assets.writeSolid("atlas/page0.png", 16, 8, {255, 0, 0, 255});
    assets.writeSolid("atlas/page1.png", 8, 8, {0, 255, 0, 255});
    assets.writeSolid("c.png", 4, 4, {0, 0, 255, 255});
    // Canvases are given no renderer when they begin a pass; they draw through the current one.
    Renderer::setCurrent(&renderer);
  }

  // Draws the scene as one frame; returns the frame's draw commands.
  const std::vector<testing::RecordedDraw>& drawFrame(Node& root) {
    renderer.beginFrame({1024, 768});
    // Clears the record after the frame has begun, so the draws and stencil clears seen by a test
    // come from the nodes and the end of the frame.
    device.forget();
    root.visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    // This is the device's own list, which the next frame overwrites. A test that compares two
    // frames must copy what it needs first.
    return device.draws;
  }

  // Declared before the renderer that is built on it, so it is also destroyed after it.
  RecordingDevice device;
  Renderer renderer{device};
};

TEST_F(BatchingTest, ConsecutiveQuadsShareADrawCallWhileTextureAndBlendMatch) {
  const struct {
    const char* name;
    std::vector<const char*> images;
    size_t drawCalls;
  } cases[] = {
      {"one atlas page", {"a.png", "b.png", "a.png", "b.png"}, 1},
      {"page change splits", {"a.png", "x.png", "b.png"}, 3},
      {"separate file splits", {"a.png", "c.png", "c.png", "b.png"}, 3},
      {"missing images share the placeholder", {"gone1.png", "gone2.png"}, 1},
  };
  for (const auto& c : cases) {
    auto root = Node::create();
    for (const char* image : c.images) root->addChild(Sprite::create(image));
    // Order matters, not just the number of textures: a, c, c, b gives 3 calls, since the two
    // c.png quads join but b.png can't rejoin the batch of a.png across them.
    EXPECT_EQ(drawFrame(*root).size(), c.drawCalls) << c.name;
  }
}

TEST_F(BatchingTest, BlendModeChangeSplitsABatch) {
  auto root = Node::create();
  root->addChild(Sprite::create("a.png"));
  root->addChild(Sprite::create("b.png"))->setBlendMode(BlendMode::additive());
  root->addChild(Sprite::create("a.png"));
  const auto& draws = drawFrame(*root);
  ASSERT_EQ(draws.size(), 3u);
  // All three sprites come from one page, so the blend mode is the only thing that can have split
  // them.
  EXPECT_EQ(draws[1].command.blend, BlendMode::additive());
}

TEST_F(BatchingTest, TwoThousandAtlasSpritesTakeOneDrawCall) {
  auto root = Node::create();
  for (int i = 0; i < 2000; ++i) {
    Sprite* s = root->addChild(Sprite::create(i % 2 ? "a.png" : "b.png"));
    s->setPosition(float(i % 100) * 10, float(i / 100) * 30);
    // A different turn for each sprite shows that transforms go into the vertices and don't break
    // the batch.
    s->setRotation(float(i));
  }
  const auto& draws = drawFrame(*root);
  ASSERT_EQ(draws.size(), 1u);
  // Two triangles per quad, so six indices for each sprite.
  EXPECT_EQ(draws[0].command.indexCount, 2000 * 6);
}

TEST_F(BatchingTest, SpriteQuadFollowsAnchorScaleRotationAndFlip) {
  auto root = Node::create();
  Sprite* s = root->addChild(Sprite::create("b.png"));  // 8 x 8, u from 0.5 to 1
  s->setPosition(100, 50);
  s->setScale(-2, 3);  // mirrored
  s->setRotation(90);  // clockwise
  s->setFlippedX(true);
  s->setOpacity(128);
  s->setColor({255, 0, 0});
  const auto& draws = drawFrame(*root);
  ASSERT_EQ(draws.size(), 1u);
  const std::vector<Vertex>& v = draws[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  // Bottom-left corner (-4, -4) scaled to (8, -12), turned clockwise by 90
  // degrees to (-12, -8), placed at (100, 50).
  EXPECT_NEAR(v[0].x, 88, 1e-3);
  EXPECT_NEAR(v[0].y, 42, 1e-3);
  // Flipped: the left edge takes the image's right edge; v = 1 at the bottom.
  EXPECT_FLOAT_EQ(v[0].u, 1.0f);
  EXPECT_FLOAT_EQ(v[0].v, 1.0f);
  // The second vertex is on the quad's right edge. b.png spans 8 to 16 of a page 16 wide, so u
  // runs from 0.5 to 1 and the flip swaps the two ends.
  EXPECT_FLOAT_EQ(v[1].u, 0.5f);
  // Premultiplied tint: red at half opacity; opacity is not passed on.
  EXPECT_EQ(v[0].r, 128);
  EXPECT_EQ(v[0].g, 0);
  EXPECT_EQ(v[0].a, 128);
  Sprite* child = s->addChild(Sprite::create("a.png"));
  (void)child;
  const auto& again = drawFrame(*root);
  ASSERT_EQ(again.size(), 1u);
  // The parent's quad takes vertices 0 to 3, so 4 is the child's first. Its alpha stays at 255
  // though the parent is at 128.
  EXPECT_EQ(again[0].vertices[4].a, 255);
}

TEST_F(BatchingTest, NestedInvertedClippingUsesOneStencilBitPerLevel) {
  // The tracing cover: outer clip (whole rectangle) around an inverted
  // inner clip (alpha threshold 0.05) whose child is the cover picture.
  auto root = Node::create();
  auto* outer = root->addChild(ClippingNode::create(Sprite::create("a.png")));
  auto holder = Node::create();
  holder->addChild(Sprite::create("b.png"));
  auto* inner = outer->addChild(ClippingNode::create(std::move(holder)));
  inner->setInverted(true);
  inner->setAlphaThreshold(0.05f);
  inner->addChild(Sprite::create("a.png"));
  root->addChild(Sprite::create("a.png"));  // after the clip: unclipped again

  const auto& draws = drawFrame(*root);
  // Outer stencil, inner stencil, clipped cover, then the free sprite. All four use one atlas
  // page, so only the stencil and color state separates them.
  ASSERT_EQ(draws.size(), 4u);
  const StencilState outerWrite{true, StencilFunc::kAlways, 1, 0xff, 1, StencilOp::kReplace};
  // An inverted level starts with its bit set, and its stencil picture writes 0 into that bit
  // alone; the write mask of 2 leaves the outer level's bit untouched.
  const StencilState innerWrite{true, StencilFunc::kAlways, 0, 0xff, 2, StencilOp::kReplace};
  // Content passes only where both bits are set, 1 + 2 = 3. Inside the outer clip, a pixel covered
  // by the inner stencil holds 1 and is hidden; one beside it holds 3 and is drawn.
  const StencilState bothLevels{true, StencilFunc::kEqual, 3, 3, 0, StencilOp::kKeep};
  EXPECT_EQ(draws[0].command.stencil, outerWrite);
  EXPECT_FALSE(draws[0].command.colorWrite);
  EXPECT_LT(draws[0].command.alphaDiscard, 0);  // threshold 1: the whole rectangle
  EXPECT_EQ(draws[1].command.stencil, innerWrite);
  EXPECT_FALSE(draws[1].command.colorWrite);
  EXPECT_FLOAT_EQ(draws[1].command.alphaDiscard, 0.05f);
  EXPECT_EQ(draws[2].command.stencil, bothLevels);
  EXPECT_TRUE(draws[2].command.colorWrite);
  EXPECT_FALSE(draws[3].command.stencil.enabled);
  // Outer level's bit cleared to 0; the inverted level's bit set to 1.
  ASSERT_EQ(device.stencilClears.size(), 2u);
  EXPECT_EQ(device.stencilClears[0].value, 0);
  EXPECT_EQ(device.stencilClears[0].mask, 1);
  EXPECT_EQ(device.stencilClears[1].value, 2);
  EXPECT_EQ(device.stencilClears[1].mask, 2);
  // Each level entered during the visit must be left again, or the next frame would start out
  // clipped.
  EXPECT_EQ(renderer.clipDepth(), 0);
}

TEST_F(BatchingTest, ClippingWithoutStencilOrBeyondTheLastLevelDrawsUnclipped) {
  auto root = Node::create();
  // addChild returns the child, so the sprite goes into the clipping node and not into the root.
  root->addChild(ClippingNode::create())->addChild(Sprite::create("a.png"));
  auto& plain = drawFrame(*root);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_FALSE(plain[0].command.stencil.enabled);

  auto deep = Node::create();
  Node* parent = deep.get();
  // Two levels more than there are stencil bits; those two must add no clipping of their own while
  // the eight outer ones keep working.
  for (int level = 0; level < Renderer::kMaxClipDepth + 2; ++level) {
    parent = parent->addChild(ClippingNode::create(Sprite::create("a.png")));
  }
  parent->addChild(Sprite::create("x.png"));
  const auto& draws = drawFrame(*deep);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().command.stencil.readMask, 0xff);  // all eight levels
  EXPECT_EQ(renderer.clipDepth(), 0);
}

TEST_F(BatchingTest, BrushStrokeIntoCanvasIsOneBatch) {
  auto canvas = Canvas::create(1024, 768);
  auto dot = Sprite::create("a.png");
  dot->setColor({255, 210, 3});
  canvas->begin();
  for (int i = 0; i < 500; ++i) {
    // One sprite is moved and drawn again for each dab, so drawNode must take its position at the
    // call and not when the pass ends.
    dot->setPosition(100 + float(i), 300);
    canvas->drawNode(*dot);
  }
  canvas->end();
  EXPECT_EQ(canvas->lastPassNodeCount(), 500);
  EXPECT_EQ(canvas->lastPassDrawCalls(), 1);
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].target, canvas->renderTarget());
  EXPECT_NE(canvas->renderTarget(), 0u);
  // Canvas passes use the canvas's own pixel space.
  EXPECT_EQ(device.draws[0].command.projection, Mat4::ortho(1024, 768));
  EXPECT_EQ(device.bound, 0u);  // the screen is bound again afterwards

  canvas->begin();
  canvas->end();
  // The last-pass counters start again with each pass, even an empty one, while the total keeps
  // the 500.
  EXPECT_EQ(canvas->lastPassNodeCount(), 0);
  EXPECT_EQ(canvas->lastPassDrawCalls(), 0);
  EXPECT_EQ(canvas->totalNodesDrawn(), 500);
}

TEST_F(BatchingTest, ACanvasShowsOnlyThePartDrawnIntoIt) {
  auto root = Node::create();
  Canvas* canvas = root->addChild(Canvas::create(200, 100));
  // With the anchor in its corner and no position set, canvas pixels and screen points coincide,
  // so the corners below can be read directly.
  canvas->setAnchorPoint({0, 0});
  drawFrame(*root);
  // An empty pass gives the canvas a render target but no content, so having a target must not be
  // enough for it to be drawn.
  canvas->begin();
  canvas->end();
  for (const auto& d : drawFrame(*root)) {
    EXPECT_NE(d.command.texture, device.renderTargetTexture(canvas->renderTarget()))
        << "a canvas nothing was drawn into is drawn";
  }
  auto dot = Sprite::create("a.png");  // 8 x 8 about its middle
  dot->setPosition(50, 40);
  canvas->begin();
  canvas->drawNode(*dot);
  canvas->end();
  const auto& draws = drawFrame(*root);
  ASSERT_EQ(draws.size(), 1u);
  const auto& v = draws[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  // The dot's box, a pixel wider on each side; texture rows start at the bottom.
  EXPECT_EQ(v[0].x, 45);
  EXPECT_EQ(v[0].y, 35);
  EXPECT_EQ(v[2].x, 55);
  EXPECT_EQ(v[2].y, 45);
  // Texture coordinates are fractions of the whole canvas, 45 / 200 = 0.225, so the part is cut
  // out of the picture and not stretched.
  EXPECT_FLOAT_EQ(v[0].u, 45.0f / 200);
  EXPECT_FLOAT_EQ(v[0].v, 35.0f / 100);
  EXPECT_FLOAT_EQ(v[2].u, 55.0f / 200);
  EXPECT_FLOAT_EQ(v[2].v, 45.0f / 100);
}

TEST_F(BatchingTest, AnUnchangedClippingNodeIsDrawnFromItsPictureInOneQuad) {
  auto root = Node::create();
  auto stencil = Sprite::create("a.png");
  stencil->setPosition(100, 100);
  // The 8 x 8 picture becomes 80 x 80 about (100, 100), from 60 to 140, and so holds all three
  // children.
  stencil->setScale(10);
  ClippingNode* clip = root->addChild(ClippingNode::create(std::move(stencil)));
  Sprite* first = clip->addChild(Sprite::create("a.png"));
  first->setPosition(90, 90);
  clip->addChild(Sprite::create("x.png"))->setPosition(110, 110);
  clip->addChild(Sprite::create("c.png"))->setPosition(100, 120);

  // Takes the count now, because the next frame replaces the recorded draws.
  const size_t direct = drawFrame(*root).size();
  EXPECT_EQ(device.stencilClears.size(), 1u) << "the clip level's";
  drawFrame(*root);  // the same again: the picture is made
  EXPECT_TRUE(clip->holdsCachedPicture());
  const auto& kept = drawFrame(*root);
  ASSERT_EQ(kept.size(), 1u) << "from " << direct << " draw calls";
  // The entry with the highest key among the render targets, whose texture holds the kept picture.
  EXPECT_EQ(kept[0].command.texture, device.targets.rbegin()->second);
  EXPECT_TRUE(device.stencilClears.empty()) << "no clip level is cleared";
  // The picture covers the children (inside the stencil), a pixel more each side.
  EXPECT_EQ(kept[0].vertices[0].x, 85);
  EXPECT_EQ(kept[0].vertices[2].x, 115);
  EXPECT_EQ(kept[0].vertices[0].y, 85);
  EXPECT_EQ(kept[0].vertices[2].y, 123);

  first->setPosition(95, 90);
  EXPECT_EQ(drawFrame(*root).size(), direct) << "a moved child is drawn afresh";
  // One move drops the picture at once, so stale content is never shown; it takes an unchanged
  // frame to make it again.
  EXPECT_FALSE(clip->holdsCachedPicture());
}

TEST_F(BatchingTest, CanvasReleasesItsTargetAndSurvivesItsRenderer) {
  {
    auto canvas = Canvas::create(32, 32);
    canvas->begin();
    canvas->end();
    EXPECT_EQ(device.targets.size(), 1u);
  }
  // The canvas went out of scope above and gave its target back to the device.
  EXPECT_TRUE(device.targets.empty());
  auto orphan = Canvas::create(16, 16);
  {
    RecordingDevice other;
    Renderer shortLived(other);
    // The orphan makes its target with this renderer, which is destroyed with its device at the
    // end of the block while the canvas lives on.
    Renderer::setCurrent(&shortLived);
    orphan->begin();
    orphan->end();
  }
  // A renderer that is destroyed while current takes itself out, so a later user finds null and
  // not a dangling pointer.
  EXPECT_EQ(Renderer::current(), nullptr);
  orphan.reset();  // must not touch the renderer that is gone
}

TEST_F(BatchingTest, TexturesOfAFormerSceneAreReleasedAfterTheSceneChange) {
  auto first = Scene::create();
  first->addChild(Sprite::create("x.png"));
  first->addChild(Sprite::create("c.png"));
  Director& director = Director::instance();
  FrameDrawer drawer(renderer);
  director.setSceneDrawer(&drawer);
  director.runWithScene(std::move(first));
  director.mainLoop(1.0f / 60);
  // One page for x.png's atlas page and one for c.png's own file.
  EXPECT_EQ(renderer.residentPages(), 2u);

  auto second = Scene::create();
  second->addChild(Sprite::create("c.png"));
  director.replaceScene(std::move(second));
  // The change is not complete when replaceScene returns; a few frames let the old scene go and
  // its textures be released.
  for (int frame = 0; frame < 3; ++frame) director.mainLoop(1.0f / 60);
  // c.png is used by both scenes and stays, while the atlas page of x.png goes.
  EXPECT_EQ(renderer.residentPages(), 1u);
  // Only the new scene's sprite still counts as a user; the old scene's has been given up.
  EXPECT_EQ(textureCache().pageUsers(textureCache().image("c.png").page), 1);
}

TEST_F(BatchingTest, WithoutPixelsATransitionShowsOneSceneThenTheOther) {
  const TransitionKind kinds[] = {TransitionKind::kFlipX, TransitionKind::kFlipY,
                                  TransitionKind::kSlideInL, TransitionKind::kSlideInR,
                                  TransitionKind::kFadeBlack};
  for (TransitionKind kind : kinds) {
    // With a duration of 1 s, the seconds passed to advance are also the progress. 0.49 and 0.5
    // stand on either side of the switch.
    for (float progress : {0.0f, 0.49f, 0.5f, 1.0f}) {
      auto out = Scene::create();
      out->addChild(Sprite::create("x.png"));
      auto in = Scene::create();
      in->addChild(Sprite::create("c.png"));
      const TextureId outTexture = renderer.pageTexture(textureCache().image("x.png").page);
      TransitionScene transition(kind, 1, std::move(in), std::move(out));
      transition.advance(progress);
      device.forget();
      // Qualified, because the fixture has a drawFrame of its own that would be found first.
      engine::render::drawFrame(renderer, transition, {1024, 768});
      const auto& draws = device.draws;
      ASSERT_EQ(draws.size(), 1u) << transitionName(kind) << " " << progress;
      // The outgoing scene shows below one half and the incoming one from exactly 0.5 on.
      EXPECT_EQ(draws[0].command.texture == outTexture, progress < 0.5f)
          << transitionName(kind) << " " << progress;
      EXPECT_EQ(device.targets.size(), 0u);  // no off-screen images without pixels
    }
  }
}

TEST_F(BatchingTest, TheScreenIsDrawnInTheViewsViewportCountedFromTheBottom) {
  struct Case {
    Size window;
    std::array<int, 4> viewport;  // x, y from the bottom, width, height
  };
  const Case cases[] = {
      {{1024, 768}, {0, 0, 1024, 768}},
      {{1000, 801}, {0, 26, 1000, 750}},  // 25 rows above, 26 below
  };
  for (const Case& c : cases) {
    View view("test", c.window);
    // A window narrower than 4:3 gets bars above and below: 1000 wide allows 750 rows, and 801 -
    // 750 leaves 51, split as 25 and 26.
    view.setNarrowestAspect(4.0f / 3);
    renderer.fitScreenToView(view);
    auto root = Node::create();
    root->addChild(Sprite::create("a.png"));
    drawFrame(*root);
    EXPECT_EQ(device.screenViewport, c.viewport) << c.window.width << "x" << c.window.height;
    // The pixel size follows the fitted viewport and not the window, so bars are not counted as
    // screen.
    EXPECT_EQ(renderer.screenPixelWidth(), c.viewport[2]);
    EXPECT_EQ(renderer.screenPixelHeight(), c.viewport[3]);
  }
}

}  // namespace
}  // namespace engine::render
