// An off-screen RGBA8 image that keeps what is drawn into it, shown as a
// node. Drawing happens between begin() and end(); begin never clears.
// Its content size is its pixel size; inside a pass one world unit is one
// canvas pixel. The image lives on the renderer installed in the director
// when the canvas first draws; without one, passes only count their nodes.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/node.h"
#include "engine/render/device.h"

namespace engine::render {

class Canvas : public Node {
 public:
  // A fully transparent canvas of width x height pixels.
  static std::unique_ptr<Canvas> create(int width, int height);
  Canvas(int width, int height);
  ~Canvas() override;

  const char* typeName() const override { return "Canvas"; }
  void describe(NodeFields& fields) const override;
  bool appendDrawKey(std::string& key, const AffineTransform& nodeToWorld) const override;

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }

  // Starts drawing into the canvas, keeping its content.
  void begin();
  // Draws the node (with its children) into the canvas at its world
  // transform; the canvas's pixels are addressed in world units.
  void drawNode(Node& node);
  void end();

  // Per begin/end pair: how many nodes were drawn, and in how many
  // backend draw calls (0 without a renderer).
  int lastPassNodeCount() const { return lastPassNodes_; }
  int lastPassDrawCalls() const { return lastPassDrawCalls_; }
  int totalNodesDrawn() const { return totalNodes_; }

  // The canvas's render target on its renderer (0 before the first pass).
  RenderTargetId renderTarget() const { return target_; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  Renderer* targetRenderer();

  int width_;
  int height_;
  bool drawing_ = false;
  Renderer* passRenderer_ = nullptr;
  uint64_t passStartCalls_ = 0;
  int passNodes_ = 0;
  int lastPassNodes_ = 0;
  int lastPassDrawCalls_ = 0;
  int totalNodes_ = 0;
  int passes_ = 0;
  // The canvas pixels drawn so far (x0, y0 inclusive, x1, y1 exclusive; y
  // up); only they are drawn on screen, the rest being transparent.
  int drawnX0_ = 0, drawnY0_ = 0, drawnX1_ = 0, drawnY1_ = 0;
  void noteDrawn(const Node& node, const AffineTransform& parentToWorld);
  uint64_t rendererSerial_ = 0;
  RenderTargetId target_ = 0;
};

}  // namespace engine::render
