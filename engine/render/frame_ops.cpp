/*
 * Turns draw calls into stored ops that can be compared between frames, and sends them to the
 * device later. A list is started with a pixel size, takes a projection for the quads that follow,
 * and each add call fills the content bytes, works out the boxes, then hashes and appends the op.
 * Comparison goes by hash, then bytes, then the matrix itself, while the questions about an area
 * are answered from the boxes alone. Replay walks the ops in order and gathers neighbouring quads
 * of one state into a batch, which is flushed before anything that would break the order.
 */
#include "engine/render/frame_ops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine::render {
namespace {
// Quads per replayed draw call (16-bit indices).
constexpr size_t kMaxBatchQuads = 16384;

// For a fixed word each step can be undone (xor, multiplying by an odd number, xor with a shifted
// self), so two inputs of equal length that differ in one word never collide. Other inputs can,
// which is why same() goes on to compare the bytes.
uint64_t mix(uint64_t h, uint64_t word) {
  h ^= word;
  h *= 0x9e3779b97f4a7c15ull;
  return h ^ (h >> 29);
}

// Both uses here are whole words: 136 bytes of op content make 17 rounds and a 64-byte matrix
// makes 8, so the byte loop at the end only matters for other sizes.
uint64_t hashWords(const void* data, size_t size) {
  uint64_t h = 0xcbf29ce484222325ull;
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = mix(h, word);
  }
  for (; i < size; ++i) h = mix(h, bytes[i]);
  return h;
}

// The pixels a quad may touch: its corners through the projection onto the
// viewport, rounded outward with a pixel to spare for filtered edges. A
// corner at or behind the eye makes it the whole viewport.
PixelBox boxOf(const Vertex (&quad)[4], const Mat4& p, int width, int height) {
  const PixelBox whole{0, 0, width, height};
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    const float x = quad[i].x, y = quad[i].y;
    // Quads lie at z = 0, so the matrix's third column drops out of all three sums.
    const float cx = p.at(0, 0) * x + p.at(0, 1) * y + p.at(0, 3);
    const float cy = p.at(1, 0) * x + p.at(1, 1) * y + p.at(1, 3);
    const float cw = p.at(3, 0) * x + p.at(3, 1) * y + p.at(3, 3);
    // Written as a negated test so that a NaN also ends in the whole viewport.
    if (!(cw > 1e-6f)) return whole;
    // Maps -1..1 to pixels: with a width of 800, cx / cw = 0 gives 400 and 0.5 gives 600.
    const float px = (cx / cw + 1) * 0.5f * float(width);
    const float py = (cy / cw + 1) * 0.5f * float(height);
    if (!std::isfinite(px) || !std::isfinite(py)) return whole;
    minX = i == 0 ? px : std::min(minX, px), maxX = i == 0 ? px : std::max(maxX, px);
    minY = i == 0 ? py : std::min(minY, py), maxY = i == 0 ? py : std::max(maxY, py);
  }
  const auto clampTo = [](float v, int limit) {
    // Clamped while still a float, because converting a value outside int's range is undefined.
    // The limits lie one pixel outside the viewport, so the intersection below still trims
    // correctly.
    return int(std::clamp(v, -1.0f, float(limit) + 1.0f));
  };
  // Edges at 10.3 and 20.2 become 9 and 22, so the box holds pixels 9 to 21. A quad far off the
  // screen collapses to an empty box, which replay skips.
  const PixelBox box{clampTo(std::floor(minX) - 1, width), clampTo(std::floor(minY) - 1, height),
                     clampTo(std::ceil(maxX) + 1, width), clampTo(std::ceil(maxY) + 1, height)};
  return box.intersectedWith(whole);
}

// The pixels whose centres lie inside the quad, when the quad is a
// rectangle aligned with the viewport's pixels after the projection (an
// affine one); empty otherwise. A small margin keeps rounding on the safe
// side: a pixel on an edge is left out.
PixelBox innerBoxOf(const Vertex (&quad)[4], const Mat4& p, int width, int height) {
  // With this bottom row w is 1 for every corner, so the code below can leave out the division.
  if (p.at(3, 0) != 0 || p.at(3, 1) != 0 || p.at(3, 3) != 1) return {};
  float px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    const float x = quad[i].x, y = quad[i].y;
    px[i] = (p.at(0, 0) * x + p.at(0, 1) * y + p.at(0, 3) + 1) * 0.5f * float(width);
    py[i] = (p.at(1, 0) * x + p.at(1, 1) * y + p.at(1, 3) + 1) * 0.5f * float(height);
    if (!std::isfinite(px[i]) || !std::isfinite(py[i])) return {};
  }
  constexpr float kSlack = 1e-3f;
  const auto near = [](float a, float b) { return std::fabs(a - b) <= kSlack; };
  // Corners in order bottom-left, bottom-right, top-right, top-left, in
  // either turn: sides 0-1 and 2-3 level, 1-2 and 3-0 upright, or the other way.
  const bool levelFirst =
      near(py[0], py[1]) && near(py[2], py[3]) && near(px[1], px[2]) && near(px[3], px[0]);
  const bool uprightFirst =
      near(px[0], px[1]) && near(px[2], px[3]) && near(py[1], py[2]) && near(py[3], py[0]);
  if (!levelFirst && !uprightFirst) return {};
  const float minX = std::min({px[0], px[1], px[2], px[3]});
  const float maxX = std::max({px[0], px[1], px[2], px[3]});
  const float minY = std::min({py[0], py[1], py[2], py[3]});
  const float maxY = std::max({py[0], py[1], py[2], py[3]});
  // Pixel i has its centre at i + 0.5. Edges at 10 and 20 give ceil(9.501) = 10 and floor(19.499)
  // + 1 = 20, so pixels 10 to 19; a left edge at 10.5 gives 11, leaving out pixel 10, whose centre
  // is on the edge.
  const auto first = [](float edge) { return int(std::ceil(edge - 0.5f + kSlack)); };
  const auto end = [](float edge) { return int(std::floor(edge - 0.5f - kSlack)) + 1; };
  const PixelBox box{std::max(0, first(minX)), std::max(0, first(minY)), std::min(width, end(maxX)),
                     std::min(height, end(maxY))};
  return box.empty() ? PixelBox{} : box;
}

// Whether a quad drawn with this state and texture replaces what is under it.
bool replacesDestination(const DrawCommand& s, const Vertex (&quad)[4], bool opaqueTexture) {
  // Source alpha is 1 all over here, so a discard threshold below 1 drops nothing, while 1 or more
  // would drop every fragment.
  if (!opaqueTexture || !s.colorWrite || s.stencil.enabled || s.alphaDiscard >= 1) return false;
  // At alpha 1 the factor kSrcAlpha equals one and kOneMinusSrcAlpha equals zero, so ordinary
  // alpha blending also leaves just the source.
  const bool sourceWhole =
      s.blend.src == BlendFactor::kOne || s.blend.src == BlendFactor::kSrcAlpha;
  const bool destinationGone =
      s.blend.dst == BlendFactor::kZero || s.blend.dst == BlendFactor::kOneMinusSrcAlpha;
  if (!sourceWhole || !destinationGone) return false;
  return std::all_of(std::begin(quad), std::end(quad), [](const Vertex& v) { return v.a == 255; });
}
}  // namespace

// An empty box must not take part in the min and max: {0,0,0,0} joined with {50,50,60,60} would
// otherwise stretch to the origin.
PixelBox PixelBox::unitedWith(const PixelBox& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// Boxes that do not meet give the all-zero box, so empty results compare equal.
PixelBox PixelBox::intersectedWith(const PixelBox& o) const {
  const PixelBox box{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1),
                     std::min(y1, o.y1)};
  return box.empty() ? PixelBox{} : box;
}

// Undoes the narrowing to bytes done by addQuad. The matrix is passed in because the content holds
// only its hash.
DrawCommand FrameOp::command(const Mat4& projection) const {
  DrawCommand c;
  c.texture = content.texture;
  c.blend = {BlendFactor(content.blendSrc), BlendFactor(content.blendDst)};
  c.stencil = {content.stencilEnabled != 0, StencilFunc(content.stencilFunc),
               content.stencilRef,          content.stencilReadMask,
               content.stencilWriteMask,    StencilOp(content.stencilPassOp)};
  c.colorWrite = content.colorWrite != 0;
  c.alphaDiscard = content.alphaDiscard;
  c.projection = projection;
  return c;
}

void FrameOpList::begin(int width, int height) {
  clear();
  width_ = width;
  height_ = height;
}

// Ops index into the projections, so these are emptied together. The size stays.
void FrameOpList::clear() {
  ops_.clear();
  projections_.clear();
  projectionHashes_.clear();
  textures_.clear();
}

// Only the latest matrix is checked, so A, B, A stores three entries. Equal matrices can therefore
// have different indices, and same() compares the matrices.
void FrameOpList::useProjection(const Mat4& projection) {
  if (!projections_.empty() && projections_.back() == projection) return;
  projections_.push_back(projection);
  projectionHashes_.push_back(hashWords(projection.m.data(), sizeof(float) * 16));
}

// Must run after the content is complete, since a later change would leave the hash stale.
void FrameOpList::add(FrameOp& op) {
  op.hash = hashWords(&op.content, sizeof op.content);
  ops_.push_back(op);
}

void FrameOpList::addQuad(const DrawCommand& s, uint64_t textureVersion, const Vertex (&quad)[4],
                          bool opaqueTexture) {
  // The state's own projection counts only when none was set since the list was emptied; otherwise
  // the current one is used.
  if (projections_.empty()) useProjection(s.projection);
  FrameOp op;
  FrameOpContent& c = op.content;
  c.kind = uint8_t(FrameOpKind::kQuad);
  c.textureVersion = textureVersion;
  c.projectionHash = projectionHashes_.back();
  std::copy(std::begin(quad), std::end(quad), c.quad);
  c.texture = s.texture;
  c.alphaDiscard = s.alphaDiscard;
  c.blendSrc = uint8_t(s.blend.src), c.blendDst = uint8_t(s.blend.dst);
  c.colorWrite = s.colorWrite ? 1 : 0;
  c.stencilEnabled = s.stencil.enabled ? 1 : 0;
  c.stencilFunc = uint8_t(s.stencil.func);
  c.stencilRef = s.stencil.ref;
  c.stencilReadMask = s.stencil.readMask;
  c.stencilWriteMask = s.stencil.writeMask;
  c.stencilPassOp = uint8_t(s.stencil.passOp);
  op.projection = uint32_t(projections_.size() - 1);
  op.box = boxOf(quad, projections_.back(), width_, height_);
  if (replacesDestination(s, quad, opaqueTexture)) {
    op.opaqueCover = innerBoxOf(quad, projections_.back(), width_, height_);
  }
  // Runs of one texture skip the search.
  if (textures_.empty() || textures_.back() != s.texture) {
    if (std::find(textures_.begin(), textures_.end(), s.texture) == textures_.end()) {
      textures_.push_back(s.texture);
    }
  }
  add(op);
}

void FrameOpList::addStencilClear(uint8_t value, uint8_t mask) {
  FrameOp op;
  op.content.kind = uint8_t(FrameOpKind::kClearStencil);
  op.content.clearValue = value;
  op.content.clearMask = mask;
  op.box = {0, 0, width_, height_};
  add(op);
}

void FrameOpList::addColorClear(float r, float g, float b, float a) {
  FrameOp op;
  op.content.kind = uint8_t(FrameOpKind::kClearColor);
  op.content.clearColor[0] = r, op.content.clearColor[1] = g;
  op.content.clearColor[2] = b, op.content.clearColor[3] = a;
  // Marks all stencil bits as reset, so the damage search for an earlier stencil clear stops here.
  op.content.clearMask = 0xff;
  op.box = {0, 0, width_, height_};
  add(op);
}

bool FrameOpList::reads(TextureId texture) const {
  return std::find(textures_.begin(), textures_.end(), texture) != textures_.end();
}

bool FrameOpList::paintsOver(const PixelBox& area) const {
  for (const FrameOp& op : ops_) {
    if (!op.box.intersects(area)) continue;
    switch (op.kind()) {
      case FrameOpKind::kClearStencil:
        continue;
      case FrameOpKind::kClearColor:
        return true;
      case FrameOpKind::kQuad:
        // The first quad touching the area decides: for area {10,10,20,20} a cover of {0,0,15,30}
        // meets it in {10,10,15,20}, which is not the whole area, so the answer is false.
        return op.opaqueCover.intersectedWith(area) == area;
    }
  }
  return false;
}

// An op with kAlways does not depend on the stored stencil, so it does not count even if it writes
// there.
bool FrameOpList::testsStencilIn(const PixelBox& area) const {
  return std::any_of(ops_.begin(), ops_.end(), [&area](const FrameOp& op) {
    return op.kind() == FrameOpKind::kQuad && op.content.stencilEnabled &&
           StencilFunc(op.content.stencilFunc) != StencilFunc::kAlways && op.box.intersects(area);
  });
}

bool FrameOpList::same(size_t i, const FrameOpList& other, size_t j) const {
  const FrameOp& a = ops_[i];
  const FrameOp& b = other.ops_[j];
  // The hash rejects most differing pairs cheaply. Bytes are stricter than float comparison: 0 and
  // -0 differ, which can only enlarge the damage.
  if (a.hash != b.hash || std::memcmp(&a.content, &b.content, sizeof a.content) != 0) return false;
  return a.kind() != FrameOpKind::kQuad ||
         projections_[a.projection] == other.projections_[b.projection];
}

void FrameReplay::replay(RenderDevice& device, const FrameOpList& list, const PixelBox* within) {
  batchOp_ = nullptr;
  for (const FrameOp& op : list.ops()) {
    if (op.box.empty() || (within && !op.box.intersects(*within))) continue;
    const FrameOpContent& c = op.content;
    switch (op.kind()) {
      case FrameOpKind::kClearStencil:
        // Quads gathered so far came before the clear and must reach the device first.
        flush(device, list);
        device.clearStencil(c.clearValue, c.clearMask);
        continue;
      case FrameOpKind::kClearColor:
        flush(device, list);
        device.clearColor(c.clearColor[0], c.clearColor[1], c.clearColor[2], c.clearColor[3]);
        device.clearStencil(0, 0xff);
        continue;
      case FrameOpKind::kQuad:
        break;
    }
    if (batchOp_) {
      const FrameOpContent& b = batchOp_->content;
      // The same state: everything but the corners (versions too, so that
      // the comparison stays byte-wise; within a list they agree).
      const bool sameState =
          batchOp_->projection == op.projection &&
          std::memcmp(&b.texture, &c.texture,
                      sizeof(FrameOpContent) - offsetof(FrameOpContent, texture)) == 0 &&
          b.textureVersion == c.textureVersion;
      // 16384 quads hold 65536 vertices, so the last quad starts at 65532 and its highest index is
      // 65535, the largest a uint16_t can hold.
      if (!sameState || vertices_.size() / 4 >= kMaxBatchQuads) flush(device, list);
    }
    // Points into the list's own ops, so the list must not change during a replay.
    if (!batchOp_) batchOp_ = &op;
    const auto base = uint16_t(vertices_.size());
    vertices_.insert(vertices_.end(), std::begin(c.quad), std::end(c.quad));
    // Two triangles share the diagonal 0-2; the second quad of a batch gets 4 5 6 and 6 7 4.
    for (uint16_t i : {0, 1, 2, 2, 3, 0}) indices_.push_back(uint16_t(base + i));
  }
  flush(device, list);
}

// Draws the whole batch with the state of its first op. The command points into the two vectors,
// so they are emptied only after the draw; clear() keeps their capacity for the next batch.
void FrameReplay::flush(RenderDevice& device, const FrameOpList& list) {
  if (batchOp_ && !indices_.empty()) {
    DrawCommand command = batchOp_->command(list.projection(batchOp_->projection));
    command.vertices = vertices_.data();
    command.vertexCount = int(vertices_.size());
    command.indices = indices_.data();
    command.indexCount = int(indices_.size());
    device.draw(command);
  }
  batchOp_ = nullptr;
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine::render
