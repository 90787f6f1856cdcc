// Frames redrawn only where they changed (Renderer::setRedrawsOnlyDamage)
// against the same frames drawn whole, through the GLES2 device off screen:
// copies of a scene take the same steps, each drawn by its own renderer,
// and every frame must come out the same, pixel for pixel, as the frame
// drawn whole the same way (into the kept frame, or on the window when the
// frame went there directly), and within a level of the frame drawn whole
// on the window (Mesa's software GL may round a blended edge a level apart
// in a texture and on the window).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/render/canvas.h"
#include "engine/render/clipping_node.h"
#include "engine/render/kept_frame.h"
#include "engine/render/label.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/transition_drawing.h"
#include "offscreen_render_test.h"

namespace engine::render {
namespace {
using testing::Rgba;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 9;

// A scene and what it does at each frame (called before the frame is drawn).
struct Live {
  std::unique_ptr<Scene> scene;
  std::function<void(int frame)> step = [](int) {};
};

std::unique_ptr<Scene> backdrop() {
  auto scene = Scene::create();
  scene->addChild(Sprite::create("bg.png"), -1)->setPosition(160, 120);
  return scene;
}

Live movingSprites() {
  Live live{backdrop()};
  Sprite* a = live.scene->addChild(Sprite::create("arrow.png"));
  Sprite* b = live.scene->addChild(Sprite::create("arrow.png"));
  b->setPosition(200, 60);
  b->setRotation(20);
  live.step = [a, b](int f) {
    a->setPosition(40 + 17.3f * float(f), 60 + 9.1f * float(f));
    if (f >= 3 && f < 6) b->setRotation(20 + 11.0f * float(f));
  };
  return live;
}

Live appearingAndVanishing() {
  Live live{backdrop()};
  Scene* scene = live.scene.get();
  live.step = [scene, added = static_cast<Sprite*>(nullptr)](int f) mutable {
    if (f == 2) {
      added = scene->addChild(Sprite::create("arrow.png"));
      added->setPosition(120, 150);
    }
    if (f == 4) added->setVisible(false);
    if (f == 5) added->setVisible(true);
    if (f == 6) added->removeFromParent();
  };
  return live;
}

Live zOrderChanges() {
  Live live{backdrop()};
  Sprite* a = live.scene->addChild(Sprite::create("arrow.png"), 1);
  Sprite* b = live.scene->addChild(Sprite::create("dot.png"), 2);
  a->setPosition(150, 120);
  a->setScale(2);
  b->setPosition(160, 120);
  b->setScale(3);
  live.step = [a, b](int f) {
    if (f == 3) a->setLocalZOrder(3);
    if (f == 6) b->setLocalZOrder(4);
  };
  return live;
}

Live tintOpacityAndPicture() {
  Live live{backdrop()};
  Sprite* a = live.scene->addChild(Sprite::create("arrow.png"));
  a->setPosition(100, 100);
  a->setScale(1.5f);
  Sprite* b = live.scene->addChild(Sprite::create("arrow.png"));
  b->setPosition(220, 170);
  live.step = [a, b](int f) {
    if (f == 2) a->setColor({120, 255, 120});
    if (f == 3) a->setOpacity(100);
    if (f == 5) b->setTexture("dot.png");
    if (f == 7) b->setFlippedX(true);
  };
  return live;
}

Live paintedCanvas() {
  Live live{backdrop()};
  Canvas* canvas = live.scene->addChild(Canvas::create(kWidth, kHeight), 1);
  canvas->setPosition(160, 120);
  live.scene->addChild(Sprite::create("arrow.png"), 2)->setPosition(160, 120);
  auto brush = std::shared_ptr<Sprite>(Sprite::create("dot.png"));
  brush->setColor({255, 210, 3});
  // A long stroke first, then dots inside what it covers: the canvas's
  // quad stays where it was and only its picture changes.
  live.step = [canvas, brush](int f) {
    if (f == 0 || f == 4) return;
    canvas->begin();
    if (f == 1) {
      for (int i = 0; i < 200; ++i) {
        brush->setPosition(40 + float(i), 50 + 0.6f * float(i));
        canvas->drawNode(*brush);
      }
    } else {
      brush->setColor({uint8_t(40 * f), 90, 200});
      brush->setPosition(60 + 20.0f * float(f), 80 + 9.0f * float(f));
      canvas->drawNode(*brush);
    }
    canvas->end();
  };
  return live;
}

// An inverted letter cut out of a cover, as the tracing screen draws it:
// its content moves, stops (the clip keeps a picture), then the mask moves
// and the inversion flips.
Live changingClip() {
  Live live{backdrop()};
  auto stencil = Sprite::create("bg.png");
  stencil->setPosition(160, 120);
  stencil->setScale(0.8f);
  ClippingNode* outer = live.scene->addChild(ClippingNode::create(std::move(stencil)), 1);
  auto holder = Node::create();
  Sprite* mask = holder->addChild(Sprite::create("letter.png"));
  mask->setPosition(110, 130);
  ClippingNode* inner = outer->addChild(ClippingNode::create(std::move(holder)));
  inner->setInverted(true);
  inner->setAlphaThreshold(0.05f);
  inner->addChild(Sprite::create("left.png"))->setPosition(160, 120);
  Sprite* arrow = inner->addChild(Sprite::create("arrow.png"), 1);
  live.step = [arrow, mask, inner](int f) {
    if (f < 3) arrow->setPosition(200 + 10.0f * float(f), 60);
    if (f == 5) mask->setPosition(140, 110);
    if (f == 7) inner->setInverted(false);
  };
  return live;
}

// A clip whose content moves every frame is never kept as a picture: its
// stencil clears and passes are redrawn, and flipping its inversion
// changes pixels far from the mask through the clear alone.
Live invertedUncachedClip() {
  Live live{backdrop()};
  auto holder = Node::create();
  Sprite* mask = holder->addChild(Sprite::create("letter.png"));
  mask->setPosition(110, 130);
  ClippingNode* clip = live.scene->addChild(ClippingNode::create(std::move(holder)), 1);
  clip->setInverted(true);
  clip->setAlphaThreshold(0.05f);
  clip->addChild(Sprite::create("left.png"))->setPosition(160, 120);
  Sprite* arrow = clip->addChild(Sprite::create("arrow.png"), 1);
  live.step = [arrow, mask, clip](int f) {
    arrow->setPosition(200 + 6.0f * float(f), 60);
    if (f == 4) clip->setInverted(false);
    if (f == 6) mask->setPosition(150, 120);
  };
  return live;
}

Live runningParticles() {
  Live live{backdrop()};
  ParticleDefinition d;
  d.maxParticles = 60;
  d.emissionRate = 120;
  d.duration = -1;
  d.life = 0.6f;
  d.speed = 90;
  d.angleVariance = 180;
  d.startSize = 14;
  d.endSize = 4;
  d.startColor = {1, 0.8f, 0.3f, 1};
  d.endColor = {1, 0.4f, 0.4f, 0};
  d.textureFile = "dot.png";
  d.blend = BlendMode::additive();
  ParticleSystem* sparks = live.scene->addChild(ParticleSystem::createWithDefinition(d), 1);
  sparks->setPosition(90, 150);
  sparks->setSeed(11);
  live.scene->addChild(Sprite::create("arrow.png"), 2)->setPosition(90, 150);
  live.step = [sparks](int) { sparks->update(1.0f / 30); };
  return live;
}

Live changingLabel() {
  Live live{backdrop()};
  Label* label = live.scene->addChild(Label::createWithTTF("ABC", "font.ttf", 40));
  label->setPosition(160, 150);
  label->setTextColor({58, 58, 74});
  live.step = [label](int f) {
    if (f == 2) label->setString("ABCXYZ");
    if (f == 5) label->setString("Quiz");
  };
  return live;
}

// A transition from `out` to `in`, a tenth of its way each frame.
Live transition(TransitionKind kind) {
  auto out = Scene::create();
  out->addChild(Sprite::create("left.png"))->setPosition(160, 120);
  auto in = Scene::create();
  in->addChild(Sprite::create("right.png"))->setPosition(160, 120);
  auto scene = std::make_unique<TransitionScene>(kind, 1, std::move(in), std::move(out));
  TransitionScene* t = scene.get();
  return {std::move(scene), [t](int f) {
            if (f > 0) t->advance(0.12f);
          }};
}

struct Case {
  const char* name;
  std::function<Live()> build;
  bool needsFont = false;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"sprites move and turn", movingSprites},
      {"a sprite appears, hides, shows and goes", appearingAndVanishing},
      {"z-order changes", zOrderChanges},
      {"tint, opacity, picture and mirroring change", tintOpacityAndPicture},
      {"a canvas is painted", paintedCanvas},
      {"a clipping node changes", changingClip},
      {"an uncached clipping node is inverted", invertedUncachedClip},
      {"a particle system runs", runningParticles},
      {"a label's text changes", changingLabel, true},
      {"a flip transition plays", [] { return transition(TransitionKind::kFlipX); }},
      {"a slide transition plays", [] { return transition(TransitionKind::kSlideInR); }},
      {"a fade transition plays", [] { return transition(TransitionKind::kFadeBlack); }},
  };
  return all;
}

class DamageRedrawTest : public testing::OffscreenRenderTest<kWidth, kHeight> {
 protected:
  void SetUp() override {
    if (!setUpSurface()) return;
    whole_ = &surface_->renderer();
    damage_ = keptFrameRenderer(false);
    keptWhole_ = keptFrameRenderer(true);
    errorsBefore_ = whole_->errorCount();
    writeImages();
  }
  void TearDown() override {
    if (!surface_) return;
    whole_->setScreenPixelSize(kWidth, kHeight);
    EXPECT_EQ(damage_->errorCount(), 0) << "GL errors while redrawing damage";
    EXPECT_EQ(keptWhole_->errorCount(), 0) << "GL errors while drawing whole frames";
    EXPECT_EQ(whole_->errorCount(), errorsBefore_) << "GL errors in this test";
    Renderer::setCurrent(whole_);
    RenderTest::TearDown();
    damage_.reset();
    keptWhole_.reset();
  }

  // A renderer on the surface's device that draws through a kept frame.
  std::unique_ptr<Renderer> keptFrameRenderer(bool alwaysWhole) {
    auto renderer = std::make_unique<Renderer>(whole_->device());
    renderer->setRedrawsOnlyDamage(true);
    renderer->keptFrame()->setAlwaysWhole(alwaysWhole);
    renderer->setScreenPixelSize(kWidth, kHeight);
    return renderer;
  }

  void writeImages() {
    assets.writeImage("arrow.png", 40, 24, [](int x, int y) {
      if (y < 4) return Rgba{255, 255, 255, 255};
      return x < 27 ? Rgba{255, 107, 107, 255} : Rgba{46, 196, 182, 255};
    });
    assets.writeImage("bg.png", kWidth, kHeight, [](int x, int y) {
      return Rgba{uint8_t(143 + x / 4), uint8_t(211 + y / 8), 255, 255};
    });
    assets.writeImage("letter.png", 90, 110, [](int x, int y) {
      const bool bar = y >= 10 && y < 35 && x >= 10 && x < 80;
      const bool stem = y >= 35 && y < 100 && x >= 33 && x < 57;
      return bar || stem ? Rgba{255, 255, 255, 255} : Rgba{255, 255, 255, 8};
    });
    assets.writeImage("dot.png", 16, 16, [](int x, int y) {
      const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.0f;
      const auto a = uint8_t(std::clamp(1.0f - d, 0.0f, 1.0f) * 255);
      return Rgba{a, a, a, a};
    });
    assets.writeSolid("left.png", kWidth, kHeight, {255, 159, 28, 255});
    assets.writeImage("right.png", kWidth, kHeight, [](int x, int y) {
      if (std::hypot(x - 240, y - 70) < 40) return Rgba{255, 210, 63, 255};
      return Rgba{46, 196, 182, 255};
    });
  }

  // A frame as the runtime draws it, in the renderer's own viewport.
  static std::vector<uint8_t> draw(Renderer& renderer, Scene& scene) {
    Renderer::setCurrent(&renderer);
    renderer.beginFrame({kWidth, kHeight});
    if (const auto* t = dynamic_cast<const TransitionScene*>(&scene)) {
      drawTransition(renderer, *t, AffineTransform::identity());
    } else {
      scene.visit(renderer, AffineTransform::identity());
    }
    renderer.endFrame();
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    renderer.device().bindRenderTarget(0, 0, 0, kWidth, kHeight);
    if (!renderer.device().readPixels(0, 0, kWidth, kHeight, rgba.data())) rgba.clear();
    return rgba;
  }

  // Pixels (colour only: the window's alpha is not shown) that differ.
  static int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                             int tolerance = 0) {
    if (a.size() != b.size() || a.empty()) return -1;
    int count = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
      for (size_t c = i; c < i + 3; ++c) {
        if (std::abs(int(a[c]) - int(b[c])) > tolerance) {
          ++count;
          break;
        }
      }
    }
    return count;
  }

  void setViewports(int x, int y, int width, int height) {
    for (Renderer* r : {whole_, damage_.get(), keptWhole_.get()}) {
      r->setScreenViewport(x, y, width, height);
    }
  }

  // One frame of each copy; the redrawn one must match.
  void expectSameFrame(Live& redrawn, Live& keptWhole, Live& drawnWhole, int frame) {
    const auto onWindow = draw(*whole_, *drawnWhole.scene);
    const auto throughKept = draw(*keptWhole_, *keptWhole.scene);
    const auto actual = draw(*damage_, *redrawn.scene);
    const bool direct = damage_->keptFrame()->lastDrewDirectly();
    ASSERT_EQ(differingPixels(actual, direct ? onWindow : throughKept), 0)
        << "frame " << frame << (direct ? ", drawn on the window" : ", through the kept frame");
    ASSERT_EQ(differingPixels(actual, onWindow, 1), 0) << "frame " << frame;
  }

  // Runs the case's frames with both renderers; every frame must match.
  void expectSameFrames(const Case& c) {
    SCOPED_TRACE(c.name);
    Live redrawn = c.build(), keptWhole = c.build(), drawnWhole = c.build();
    for (int frame = 0; frame < kFrames; ++frame) {
      // A canvas paints into the renderer that is current at its first pass.
      Renderer::setCurrent(damage_.get());
      redrawn.step(frame);
      Renderer::setCurrent(keptWhole_.get());
      keptWhole.step(frame);
      Renderer::setCurrent(whole_);
      drawnWhole.step(frame);
      expectSameFrame(redrawn, keptWhole, drawnWhole, frame);
    }
  }

  Renderer* whole_ = nullptr;
  std::unique_ptr<Renderer> damage_;
  std::unique_ptr<Renderer> keptWhole_;
  int errorsBefore_ = 0;
};

TEST_F(DamageRedrawTest, EveryFrameMatchesTheFrameDrawnWhole) {
  const bool hasFont = assets.copyIn(testing::kSystemFont, "font.ttf");
  for (const Case& c : cases()) {
    if (c.needsFont && !hasFont) continue;
    expectSameFrames(c);
  }
}

TEST_F(DamageRedrawTest, LetterboxedFramesMatchToo) {
  setViewports(24, 10, 272, 204);
  expectSameFrames(cases()[0]);
  expectSameFrames(cases()[5]);
  // A viewport that changes between frames.
  Live redrawn = movingSprites(), keptWhole = movingSprites(), drawnWhole = movingSprites();
  for (int frame = 0; frame < 5; ++frame) {
    const int inset = frame < 2 ? 0 : 12;
    setViewports(inset, inset, kWidth - 2 * inset, kHeight - 2 * inset);
    redrawn.step(frame), keptWhole.step(frame), drawnWhole.step(frame);
    expectSameFrame(redrawn, keptWhole, drawnWhole, frame);
  }
}

TEST_F(DamageRedrawTest, TheBandsBesideALetterboxedViewportAreClearedEveryFrame) {
  damage_->setScreenViewport(40, 0, kWidth - 80, kHeight);
  Live live = movingSprites();
  for (int frame = 0; frame < 3; ++frame) {
    // Whatever the window held before: a swap need not keep its pixels.
    damage_->device().bindRenderTarget(0, 0, 0, kWidth, kHeight);
    damage_->device().clearColor(1, 0, 0, 1);
    live.step(frame);
    const auto pixels = draw(*damage_, *live.scene);
    ASSERT_FALSE(pixels.empty());
    for (const int x : {0, 39, kWidth - 40, kWidth - 1}) {
      const size_t at = (size_t(kHeight / 2) * kWidth + size_t(x)) * 4;
      EXPECT_EQ(pixels[at], 0) << "band pixel x " << x << ", frame " << frame;
    }
  }
}

TEST_F(DamageRedrawTest, AStillSceneOnlyCopiesTheKeptFrame) {
  Live live = changingClip();
  draw(*damage_, *live.scene);
  draw(*damage_, *live.scene);
  // The clip now draws from its kept picture: one frame of change.
  draw(*damage_, *live.scene);
  draw(*damage_, *live.scene);
  EXPECT_EQ(damage_->lastFrameDrawCalls(), 1u) << "more than the copy to the screen";
  EXPECT_EQ(damage_->keptFrame()->lastRedrawnPixels(), 0);

  // One small sprite moving redraws about its own boxes, not the screen.
  Sprite* dot = live.scene->addChild(Sprite::create("dot.png"), 5);
  for (int frame = 0; frame < 3; ++frame) {
    dot->setPosition(30 + 5.0f * float(frame), 200);
    draw(*damage_, *live.scene);
  }
  EXPECT_FALSE(damage_->keptFrame()->lastDrewDirectly());
  EXPECT_GT(damage_->keptFrame()->lastRedrawnPixels(), 0);
  EXPECT_LT(damage_->keptFrame()->lastRedrawnPixels(), kWidth * kHeight / 20);
}

TEST_F(DamageRedrawTest, AnUndrawnFrameMakesTheNextOneWhole) {
  Live live = movingSprites();
  // The first frame goes to the window, the second into the kept frame.
  for (int frame = 0; frame < 3; ++frame) draw(*damage_, *live.scene);
  EXPECT_EQ(damage_->keptFrame()->lastRedrawnPixels(), 0);
  damage_->skipFrame();
  draw(*damage_, *live.scene);
  EXPECT_EQ(damage_->keptFrame()->lastRedrawnPixels(), kWidth * kHeight);
}

TEST_F(DamageRedrawTest, AKeptFrameUnusedForAWhileIsLetGoAndTakenUpAgain) {
  // The whole screen changes every frame: each is drawn on the window.
  Live live{backdrop()};
  Sprite* cover = live.scene->addChild(Sprite::create("left.png"), 1);
  cover->setPosition(160, 120);
  draw(*damage_, *live.scene);
  draw(*damage_, *live.scene);
  ASSERT_TRUE(damage_->keptFrame()->holdsTarget());
  for (int frame = 0; frame < KeptFrame::kFramesBeforeRelease; ++frame) {
    EXPECT_TRUE(damage_->keptFrame()->holdsTarget()) << "let go early, at frame " << frame;
    cover->setTexture(frame % 2 ? "left.png" : "right.png");
    draw(*damage_, *live.scene);
    ASSERT_TRUE(damage_->keptFrame()->lastDrewDirectly()) << "frame " << frame;
  }
  EXPECT_FALSE(damage_->keptFrame()->holdsTarget());

  // Once still again, the kept frame comes back, and its frames are right.
  Live drawnWhole{backdrop()};
  drawnWhole.scene->addChild(Sprite::create("left.png"), 1)->setPosition(160, 120);
  cover->setTexture("left.png");
  for (int frame = 0; frame < 4; ++frame) {
    const auto actual = draw(*damage_, *live.scene);
    EXPECT_EQ(differingPixels(actual, draw(*whole_, *drawnWhole.scene), 1), 0) << "frame " << frame;
  }
  EXPECT_TRUE(damage_->keptFrame()->holdsTarget());
  EXPECT_FALSE(damage_->keptFrame()->lastDrewDirectly());
}

}  // namespace
}  // namespace engine::render
