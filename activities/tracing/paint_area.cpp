/*
 * Stacks the letter pictures so that paint shows only inside the letters, and stamps strokes into
 * one canvas. White letters lie at depth 0, the canvas at 1, the covers with their letter-shaped
 * holes at 2, and the outlines over them. The layer owns these nodes; the members point to them
 * for later hit tests and painting, and only the brush dot is owned here. Until build has run, the
 * hit tests answer false and a stroke returns 0.
 */
#include "activities/tracing/paint_area.h"

#include <cstdio>
#include <string>

#include "engine/render/clipping_node.h"
#include "shell/layout.h"

namespace tracing {
namespace {

using engine::render::Sprite;

std::string letterPicture(const char* pattern, int letter) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, letter);
  return name;
}

std::unique_ptr<Sprite> letterSprite(const char* pattern, int letter, engine::Vec2 at) {
  auto sprite = Sprite::create(letterPicture(pattern, letter));
  sprite->setScale(POSITION_X(), POSITION_Y());
  sprite->setPosition(at.x * POSITION_X(), at.y * POSITION_Y());
  return sprite;
}

constexpr engine::Vec2 kCapitalAt{321, 413};
constexpr engine::Vec2 kSmallAt{730, 409};
constexpr engine::Vec2 kSmallMaskAt{473, 409};  // in the small cover's own space
constexpr int kCoverZ = 2;

}  // namespace

void PaintArea::addCover(engine::Layer& layer, std::unique_ptr<Sprite> picture,
                         std::unique_ptr<Sprite> maskCopy) {
  using engine::render::ClippingNode;
  // The picture is measured and copied first, because it is moved into the inner node further
  // down.
  const engine::Size pictureSize = picture->getContentSize();

  // The outer node's stencil is the picture's whole rectangle; a second
  // sprite of the same picture at the same place.
  auto outerStencil = Sprite::create(picture->getImageName());
  outerStencil->setPosition(picture->getPosition());
  outerStencil->setScale(picture->getScaleX(), picture->getScaleY());
  auto outer = ClippingNode::create(std::move(outerStencil));
  outer->setContentSize(
      {pictureSize.width * picture->getScaleX(), pictureSize.height * picture->getScaleY()});
  outer->setAnchorPoint({0.5f, 0.5f});
  const engine::Size layerSize = layer.getContentSize();
  // The node is centred on the layer, so for a picture narrower than the layer its own space
  // starts further right. This is why the small mask sits at x 473 while the layer copy sits at
  // 730.
  outer->setPosition(layerSize.width / 2, layerSize.height / 2);

  // The inner node draws the picture except where the letter is opaque.
  auto maskHolder = engine::Node::create();
  maskHolder->addChild(std::move(maskCopy));
  auto inner = ClippingNode::create(std::move(maskHolder));
  inner->setInverted(true);
  // Mask pixels at or below this alpha do not cut the cover, so the clear area around the letter
  // leaves no hole.
  inner->setAlphaThreshold(0.05f);
  inner->addChild(std::move(picture));

  outer->addChild(std::move(inner));
  layer.addChild(std::move(outer), kCoverZ);
}

void PaintArea::build(engine::Layer& layer, int letter, std::unique_ptr<Sprite> background,
                      std::unique_ptr<Sprite> backgroundCrop) {
  addCover(layer, std::move(background),
           letterSprite("p1_capital_white_%d.png", letter, kCapitalAt));
  capitalLayerCopy_ =
      layer.addChild(letterSprite("p1_capital_white_%d.png", letter, kCapitalAt), 0);
  // Depth 3 keeps the capital's lines above both covers, including the small one added later.
  layer.addChild(letterSprite("p1_capital_border_%d.png", letter, kCapitalAt), 3);
  layer.addChild(letterSprite("p1_capital_dotted_%d.png", letter, kCapitalAt), 3);

  auto smallMask = letterSprite("p1_small_white_%d.png", letter, kSmallMaskAt);
  // The pointer is taken before ownership moves into the cover, since M and W rescale the mask
  // below.
  Sprite* smallMaskCopy = smallMask.get();
  addCover(layer, std::move(backgroundCrop), std::move(smallMask));
  smallLayerCopy_ = layer.addChild(letterSprite("p1_small_white_%d.png", letter, kSmallAt), 0);
  // At the covers' depth, but added after them, so these lines are drawn on top.
  Sprite* smallBorder = layer.addChild(letterSprite("p1_small_border_%d.png", letter, kSmallAt), 2);
  Sprite* smallDotted = layer.addChild(letterSprite("p1_small_dotted_%d.png", letter, kSmallAt), 2);

  // M and W are wide in their small form.
  float smallScaleX = 1, smallScaleY = 1;
  if (letter == 13) {
    smallScaleX = 0.8f, smallScaleY = 0.9f;
  } else if (letter == 23) {
    smallScaleX = 0.95f, smallScaleY = 0.95f;
  }
  if (letter == 13 || letter == 23) {
    // Hole, white shape and lines must shrink together or they no longer match; the layer copy
    // also shrinks the hit box. setScale replaces the earlier scale, so the screen factor is
    // multiplied in again.
    for (Sprite* sprite : {smallMaskCopy, smallLayerCopy_, smallBorder, smallDotted}) {
      sprite->setScale(smallScaleX * POSITION_X(), smallScaleY * POSITION_Y());
    }
  }

  auto canvas = engine::render::Canvas::create(int(1024 * POSITION_X()), int(768 * POSITION_Y()));
  canvas->setPosition(512 * POSITION_X(), 384 * POSITION_Y());
  canvas->setScale(shell::meanUnit());
  canvas_ = layer.addChild(std::move(canvas), 1);

  brushColour_ = {255, 210, 3};
  brushDot_ = Sprite::create("whitedot.png");
  // Tinting multiplies, so a white dot takes on exactly the brush colour.
  brushDot_->setColor(brushColour_);
  brushDot_->setScale(1.5f * shell::meanUnit());

  auto particles = engine::render::ParticleSystem::create("brushColoring.plist");
  particles->setScale(shell::meanUnit());
  // The particles are parked far outside the screen instead of being removed, so a change of
  // position is enough to show or hide them.
  particles->setPosition(kParkedPosition);
  brushParticles_ = layer.addChild(std::move(particles), 5000);
}

bool PaintArea::inCapitalBox(engine::Vec2 point) const {
  return capitalLayerCopy_ && capitalLayerCopy_->getBoundingBox().containsPoint(point);
}

bool PaintArea::inSmallBox(engine::Vec2 point) const {
  return smallLayerCopy_ && smallLayerCopy_->getBoundingBox().containsPoint(point);
}

void PaintArea::moveBrushParticles(engine::Vec2 point) {
  if (brushParticles_) brushParticles_->setPosition(point);
}

void PaintArea::parkBrushParticles() {
  if (brushParticles_) brushParticles_->setPosition(kParkedPosition);
}

int PaintArea::paintStroke(engine::Vec2 current, engine::Vec2 previous) {
  if (!canvas_ || !brushDot_) return 0;
  int dots = 0;
  canvas_->begin();
  // One sprite is moved and drawn for each dot. A stroke of length 2.5 gives i = 0, 1, 2 and so
  // three dots; equal points give none.
  forEachStrokeDot(current, previous, [&](engine::Vec2 at) {
    brushDot_->setPosition(at);
    canvas_->drawNode(*brushDot_);
    ++dots;
  });
  canvas_->end();
  return dots;
}

}  // namespace tracing
