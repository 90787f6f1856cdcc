// A render device that draws nothing: it hands out texture and target ids
// and counts draw calls, so GL-less runs, tests and benchmarks exercise the
// engine's batching and clipping exactly as a real backend would see them.
#pragma once

#include <map>

#include "engine/render/device.h"

namespace engine::render {

class NullDevice final : public RenderDevice {
 public:
  // `actsAsPixelDevice`: the renderer is told that draws produce pixels, so
  // it asks of this device what it asks of a GL one (pages decoded,
  // transitions drawn through their targets), for tests that count that.
  explicit NullDevice(bool actsAsPixelDevice = false) : actsAsPixelDevice_(actsAsPixelDevice) {}
  const char* name() const override { return "null"; }
  bool producesPixels() const override { return actsAsPixelDevice_; }

  TextureId createTexture(int width, int height, const uint8_t* pixels) override;
  void updateTexture(TextureId, int, int, int, int, const uint8_t*) override {}
  void deleteTexture(TextureId texture) override { textures_.erase(texture); }

  RenderTargetId createRenderTarget(int width, int height) override;
  TextureId renderTargetTexture(RenderTargetId target) const override;
  void deleteRenderTarget(RenderTargetId target) override;
  void bindRenderTarget(RenderTargetId, int, int, int, int) override {}

  void setScissor(bool enabled, int x, int y, int width, int height) override {
    scissor_ = {enabled, x, y, width, height};
  }
  void clearColor(float, float, float, float) override;
  void clearStencil(uint8_t, uint8_t) override;
  void draw(const DrawCommand& command) override;
  bool readPixels(int, int, int, int, uint8_t*) override { return false; }
  // The end of a frame's drawing, for the clear counts.
  void submit() override;

  uint64_t drawCalls() const override { return drawCalls_; }
  std::string takeErrors() override { return {}; }

  // For tests: what is alive, and the last command's state.
  size_t liveTextures() const { return textures_.size(); }
  size_t liveTargets() const { return targets_.size(); }
  uint64_t quadsDrawn() const { return indices_ / 6; }
  const DrawCommand& lastCommand() const { return last_; }
  struct Scissor {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;
  };
  const Scissor& scissor() const { return scissor_; }
  // Clears asked for; stencil clears that no stencil-testing draw followed
  // before the next stencil clear or the frame's end; the most colour
  // clears in one frame (frames end at submit()).
  struct Clears {
    uint64_t color = 0, stencil = 0, untestedStencil = 0;
    uint64_t frames = 0, mostColorInAFrame = 0;
  };
  const Clears& clears() const { return clears_; }

 private:
  bool actsAsPixelDevice_;
  Clears clears_;
  uint64_t colorThisFrame_ = 0;
  bool stencilClearUntested_ = false;
  uint32_t nextId_ = 1;
  std::map<TextureId, int> textures_;
  std::map<RenderTargetId, TextureId> targets_;
  uint64_t drawCalls_ = 0;
  uint64_t indices_ = 0;
  DrawCommand last_;
  Scissor scissor_;
};

}  // namespace engine::render
