/*
 * Keeps the books of a rendering backend without drawing: texture and target ids come from one
 * counter, and the maps record which are alive. Clears and draws just move counters, and submit()
 * closes a frame by restarting the per-frame colour count and settling a stencil clear still
 * waiting for a test.
 */
#include "engine/render/null_device.h"

#include <algorithm>

namespace engine::render {

TextureId NullDevice::createTexture(int width, int height, const uint8_t* pixels) {
  (void)pixels;
  if (width <= 0 || height <= 0) return 0;
  const TextureId id = nextId_++;
  textures_[id] = width * height;
  return id;
}

RenderTargetId NullDevice::createRenderTarget(int width, int height) {
  const TextureId texture = createTexture(width, height, nullptr);
  if (!texture) return 0;
  // On a fresh device the texture is 1 and the target 2; deleteRenderTarget() erases both.
  const RenderTargetId id = nextId_++;
  targets_[id] = texture;
  return id;
}

TextureId NullDevice::renderTargetTexture(RenderTargetId target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second;
}

void NullDevice::deleteRenderTarget(RenderTargetId target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  textures_.erase(it->second);
  targets_.erase(it);
}

void NullDevice::clearColor(float, float, float, float) {
  ++clears_.color;
  clears_.mostColorInAFrame = std::max(clears_.mostColorInAFrame, ++colorThisFrame_);
}

void NullDevice::clearStencil(uint8_t, uint8_t) {
  ++clears_.stencil;
  if (stencilClearUntested_) ++clears_.untestedStencil;
  stencilClearUntested_ = true;
}

void NullDevice::submit() {
  ++clears_.frames;
  colorThisFrame_ = 0;
  if (stencilClearUntested_) ++clears_.untestedStencil;
  stencilClearUntested_ = false;
}

void NullDevice::draw(const DrawCommand& command) {
  if (command.stencil.enabled && command.stencil.func != StencilFunc::kAlways) {
    stencilClearUntested_ = false;
  }
  ++drawCalls_;
  indices_ += uint64_t(command.indexCount);
  last_ = command;
  // The caller's buffers may be reused after this call, so lastCommand() keeps no pointers into
  // them.
  last_.vertices = nullptr;
  last_.indices = nullptr;
}

}  // namespace engine::render
