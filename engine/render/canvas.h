// An off-screen RGBA8 image that keeps what is drawn into it, shown as a
// node. Drawing happens between begin() and end(); begin never clears.
// Its content size is its pixel size.
#pragma once

#include <memory>

#include "engine/core/node.h"

namespace engine::render {

class Canvas : public Node {
 public:
  // A fully transparent canvas of width x height pixels.
  static std::unique_ptr<Canvas> create(int width, int height);
  Canvas(int width, int height);
  ~Canvas() override;

  const char* typeName() const override { return "Canvas"; }
  void describe(NodeFields& fields) const override;

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }

  // Starts drawing into the canvas, keeping its content.
  void begin();
  // Draws the node (with its children) into the canvas at its world
  // transform; the canvas's pixels are addressed in world units.
  void drawNode(Node& node);
  void end();

  // Per begin/end pair: how many nodes were drawn, and in how many
  // backend draw calls (one batch when the backend can).
  int lastPassNodeCount() const { return lastPassNodes_; }
  int lastPassDrawCalls() const { return lastPassDrawCalls_; }
  int totalNodesDrawn() const { return totalNodes_; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  int width_;
  int height_;
  bool drawing_ = false;
  int passNodes_ = 0;
  int lastPassNodes_ = 0;
  int lastPassDrawCalls_ = 0;
  int totalNodes_ = 0;
};

}  // namespace engine::render
