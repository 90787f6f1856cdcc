// The letter paint area of the tracing screen: the letter's capital and
// small forms (white shape, outline, dotted guide), the two covers that let
// paint show only through letter-shaped holes, the canvas that keeps the
// paint, the brush dot and the brush particles.
//
// Nothing here knows letter geometry: six pictures per letter, chosen by
// number, and the bounding boxes of the two white pictures as hit boxes.
#pragma once

#include <memory>

#include "engine/core/layer.h"
#include "engine/render/canvas.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace tracing {

class PaintArea {
 public:
  // Builds everything onto the screen layer, in drawing order. The
  // background and its crop become the covers' pictures.
  void build(engine::Layer& layer, int letter, std::unique_ptr<engine::render::Sprite> background,
             std::unique_ptr<engine::render::Sprite> backgroundCrop);

  // The white layer copies' bounding boxes in the layer's space, edges in.
  bool inCapitalBox(engine::Vec2 point) const;
  bool inSmallBox(engine::Vec2 point) const;

  void moveBrushParticles(engine::Vec2 point);
  void parkBrushParticles();

  // Stamps brush dots one unit apart from `current` back towards
  // `previous` (world coordinates), between one begin and one end of
  // drawing into the canvas. Returns the number of dots.
  int paintStroke(engine::Vec2 current, engine::Vec2 previous);

  engine::render::Canvas* canvas() const { return canvas_; }
  engine::render::ParticleSystem* brushParticles() const { return brushParticles_; }

  static constexpr engine::Vec2 kParkedPosition{100000, 100000};

 private:
  void addCover(engine::Layer& layer, std::unique_ptr<engine::render::Sprite> picture,
                std::unique_ptr<engine::render::Sprite> maskCopy);

  engine::render::Sprite* capitalLayerCopy_ = nullptr;
  engine::render::Sprite* smallLayerCopy_ = nullptr;
  engine::render::Canvas* canvas_ = nullptr;
  engine::render::ParticleSystem* brushParticles_ = nullptr;
  // Stamped into the canvas, never part of the scene.
  std::unique_ptr<engine::render::Sprite> brushDot_;
  engine::Color3B brushColour_{};
};

// Calls stamp(point) for each dot of a stroke: one unit apart, starting
// at `current` and going back towards `previous`, as many as the smallest
// whole number not below the stroke's length (none for length 0). The
// previous point itself gets no dot: the move before stamped it.
template <class Stamp>
void forEachStrokeDot(engine::Vec2 current, engine::Vec2 previous, Stamp&& stamp) {
  const float distance = current.distance(previous);
  for (int i = 0; float(i) < distance; ++i) {
    const float t = float(i) / distance;
    stamp(engine::Vec2{current.x + (previous.x - current.x) * t,
                       current.y + (previous.y - current.y) * t});
  }
}

}  // namespace tracing
