// A frame's drawing on the screen, kept as a list instead of being sent to
// the device: each quad with the whole state that decides its pixels
// (texture and the version of its content, blend, stencil, colour write,
// alpha discard, projection) and the box of screen pixels it may touch, and
// each clear. Two frames' lists are compared to find what changed
// (frame_damage.h); a list is replayed into any part of the screen.
// Boxes are in the pixels of the screen's viewport, bottom-left origin.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/device.h"

namespace engine::render {

// Pixels [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * int64_t(y1 - y0); }
  bool intersects(const PixelBox& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  PixelBox unitedWith(const PixelBox& o) const;
  // The pixels in both (empty when they do not meet).
  PixelBox intersectedWith(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

enum class FrameOpKind : uint8_t { kQuad, kClearStencil, kClearColor };

// What decides an op's pixels, compared byte for byte between frames. Laid
// out without padding, so equal content is equal bytes.
struct FrameOpContent {
  uint64_t textureVersion = 0;
  uint64_t projectionHash = 0;
  Vertex quad[4] = {};
  TextureId texture = 0;
  float alphaDiscard = -1;
  float clearColor[4] = {};
  uint8_t kind = 0, blendSrc = 0, blendDst = 0, colorWrite = 0;
  uint8_t stencilEnabled = 0, stencilFunc = 0, stencilRef = 0, stencilReadMask = 0;
  uint8_t stencilWriteMask = 0, stencilPassOp = 0, clearValue = 0, clearMask = 0;
  uint32_t unused = 0;
};
static_assert(sizeof(FrameOpContent) == 136, "FrameOpContent must have no padding");

struct FrameOp {
  FrameOpContent content;
  uint64_t hash = 0;
  uint32_t projection = 0;  // index into the list's projections
  PixelBox box;             // what it may touch; the whole screen for clears
  // The pixels a quad paints over whatever was there (an opaque texture,
  // opaque vertices, a blend that then keeps only the source, no stencil
  // test): the pixels wholly inside its screen-aligned rectangle. Empty
  // for anything else.
  PixelBox opaqueCover;

  FrameOpKind kind() const { return FrameOpKind(content.kind); }
  // A quad's state as a draw command (without vertices).
  DrawCommand command(const Mat4& projection) const;
};

class FrameOpList {
 public:
  // Empties the list for a frame drawn over width x height pixels.
  void begin(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Quads from now on go through this projection.
  void useProjection(const Mat4& projection);
  // `opaqueTexture`: every texel of the texture is opaque.
  void addQuad(const DrawCommand& state, uint64_t textureVersion, const Vertex (&quad)[4],
               bool opaqueTexture = false);
  void addStencilClear(uint8_t value, uint8_t mask);
  // Clears colour (and the whole stencil) everywhere.
  void addColorClear(float r, float g, float b, float a);

  const std::vector<FrameOp>& ops() const { return ops_; }
  const Mat4& projection(uint32_t index) const { return projections_[index]; }
  // Whether an op of this list samples the texture.
  bool reads(TextureId texture) const;
  // Whether every pixel of `area` is painted over, whatever it held, by
  // the first op that touches it (a colour clear, or a quad whose opaque
  // cover holds the area): then clearing the area first changes nothing.
  bool paintsOver(const PixelBox& area) const;
  // Whether an op that touches `area` tests the stencil.
  bool testsStencilIn(const PixelBox& area) const;
  // Whether op i of this list and op j of `other` draw the same pixels.
  bool same(size_t i, const FrameOpList& other, size_t j) const;

  bool empty() const { return ops_.empty(); }
  void clear();

 private:
  void add(FrameOp& op);

  int width_ = 0, height_ = 0;
  std::vector<FrameOp> ops_;
  std::vector<Mat4> projections_;
  std::vector<uint64_t> projectionHashes_;
  std::vector<TextureId> textures_;  // distinct, in first-use order
};

// Sends the list's ops that touch `within` (all of them when null) to the
// device, in order, consecutive quads of one state in one draw call. The
// caller has bound the target and set the scissor.
class FrameReplay {
 public:
  void replay(RenderDevice& device, const FrameOpList& list, const PixelBox* within);

 private:
  void flush(RenderDevice& device, const FrameOpList& list);

  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  const FrameOp* batchOp_ = nullptr;
};

}  // namespace engine::render
