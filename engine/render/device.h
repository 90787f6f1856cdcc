// The render device contract: what a drawing backend provides. Backends
// only create textures and render targets, take vertex/index submissions
// with a blend and stencil state, clear and read pixels; batching, glyphs,
// particles and clipping logic live in the engine (renderer.h).
// Pixels are premultiplied RGBA8. Texture rows are given first row first
// (texture coordinate v = 0); render target rows start at the bottom.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/matrix.h"

namespace engine::render {

using TextureId = uint32_t;       // 0 is never a texture
using RenderTargetId = uint32_t;  // 0 is the screen

struct Vertex {
  float x, y;  // world units, mapped by the command's projection
  float u, v;
  uint8_t r, g, b, a;  // premultiplied
};

enum class BlendFactor : uint8_t {
  kZero,
  kOne,
  kSrcColor,
  kOneMinusSrcColor,
  kSrcAlpha,
  kOneMinusSrcAlpha,
  kDstColor,
  kOneMinusDstColor,
  kDstAlpha,
  kOneMinusDstAlpha,
};

struct BlendMode {
  BlendFactor src = BlendFactor::kOne;
  BlendFactor dst = BlendFactor::kOneMinusSrcAlpha;
  constexpr bool operator==(const BlendMode&) const = default;
  // Source over destination for premultiplied colours.
  static constexpr BlendMode premultiplied() { return {}; }
  static constexpr BlendMode additive() { return {BlendFactor::kOne, BlendFactor::kOne}; }
};

enum class StencilFunc : uint8_t { kAlways, kEqual };
enum class StencilOp : uint8_t { kKeep, kReplace };

struct StencilState {
  bool enabled = false;
  StencilFunc func = StencilFunc::kAlways;
  uint8_t ref = 0;
  uint8_t readMask = 0xff;
  uint8_t writeMask = 0;
  StencilOp passOp = StencilOp::kKeep;  // on stencil pass; failing keeps
  constexpr bool operator==(const StencilState&) const = default;
};

struct DrawCommand {
  const Vertex* vertices = nullptr;
  int vertexCount = 0;
  const uint16_t* indices = nullptr;  // triangles
  int indexCount = 0;
  TextureId texture = 0;
  BlendMode blend;
  StencilState stencil;
  bool colorWrite = true;
  // Fragments whose alpha is at or below this are discarded; negative: none.
  float alphaDiscard = -1;
  // The texture's texels land on the target's pixels one to one: they are
  // written as they are, unfiltered, untinted and unblended (the vertex
  // colours, blend and alpha discard are ignored).
  bool exactCopy = false;
  Mat4 projection;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // A name for logs ("gles2", "null").
  virtual const char* name() const = 0;
  // Whether draws produce pixels (false for the counting device).
  virtual bool producesPixels() const = 0;

  // 0 on failure. `pixels` may be null (content undefined until updated).
  virtual TextureId createTexture(int width, int height, const uint8_t* pixels) = 0;
  virtual void updateTexture(TextureId texture, int x, int y, int width, int height,
                             const uint8_t* pixels) = 0;
  virtual void deleteTexture(TextureId texture) = 0;

  // An RGBA8 colour target with an 8-bit stencil, cleared to transparent.
  // 0 on failure.
  virtual RenderTargetId createRenderTarget(int width, int height) = 0;
  virtual TextureId renderTargetTexture(RenderTargetId target) const = 0;
  virtual void deleteRenderTarget(RenderTargetId target) = 0;
  // Directs drawing to the target (0: the screen) over a viewport of
  // width x height pixels whose bottom-left corner is (x, y) in the
  // target's pixels: the whole target for a canvas, part of the window for
  // a letterboxed screen.
  virtual void bindRenderTarget(RenderTargetId target, int x, int y, int width, int height) = 0;

  // Limits clears and draws to width x height pixels from (x, y), the
  // bottom-left corner, in the bound target's pixels, until it is called
  // with `enabled` false. Binding another target keeps it.
  virtual void setScissor(bool enabled, int x, int y, int width, int height) = 0;

  virtual void clearColor(float r, float g, float b, float a) = 0;
  // Sets the stencil bits in `mask` to those of `value`, everywhere.
  virtual void clearStencil(uint8_t value, uint8_t mask) = 0;
  virtual void draw(const DrawCommand& command) = 0;
  // Reads the bound target's pixels, bottom row first. False if impossible.
  virtual bool readPixels(int x, int y, int width, int height, uint8_t* out) = 0;

  // Hands the commands queued so far to the GPU without waiting for them
  // (glFlush), so that they cannot pile up on a surface whose frames are
  // never presented. Optional.
  virtual void submit() {}

  // Draw calls issued so far.
  virtual uint64_t drawCalls() const = 0;
  // Errors raised since the last call, as text; empty when none.
  virtual std::string takeErrors() = 0;
};

}  // namespace engine::render
