// A render device for tests that keeps a copy of every command and clear,
// so that batching, stencil levels and vertex positions can be checked
// without GL.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/device.h"

namespace engine::render::testing {

// Stands in for a real device by logging calls instead of drawing. Binding a target sets the state
// that later draws are stamped with, and each draw is stored with its own copy of the vertices.
// Textures and render targets take their ids from one shared counter and stay in maps until
// deleted, so a test can also see what is still alive.
struct RecordedDraw {
  DrawCommand command;
  std::vector<Vertex> vertices;
  RenderTargetId target;
};

struct RecordedStencilClear {
  uint8_t value, mask;
};

class RecordingDevice final : public RenderDevice {
 public:
  const char* name() const override { return "recording"; }
  bool producesPixels() const override { return false; }
  TextureId createTexture(int width, int height, const uint8_t*) override {
    if (width <= 0 || height <= 0) return 0;
    // Keeps the width under the new id; the height and pixels are not kept.
    live.insert({next_, width});
    return next_++;
  }
  void updateTexture(TextureId, int, int, int, int, const uint8_t*) override {}
  void deleteTexture(TextureId texture) override { live.erase(texture); }
  RenderTargetId createRenderTarget(int width, int height) override {
    const TextureId texture = createTexture(width, height, nullptr);
    // createTexture has already advanced the counter, so on a new device the texture gets 1 and
    // the target 2.
    targets[next_] = texture;
    return next_++;
  }
  TextureId renderTargetTexture(RenderTargetId target) const override {
    auto it = targets.find(target);
    return it == targets.end() ? 0 : it->second;
  }
  void deleteRenderTarget(RenderTargetId target) override {
    if (auto it = targets.find(target); it != targets.end()) {
      // The texture goes first, while the entry that names it still exists.
      live.erase(it->second);
      targets.erase(it);
    }
  }
  void bindRenderTarget(RenderTargetId target, int x, int y, int width, int height) override {
    bound = target;
    // Target 0 is the screen; binding any other leaves the last screen viewport readable.
    if (target == 0) screenViewport = {x, y, width, height};
  }
  void setScissor(bool, int, int, int, int) override {}
  void clearColor(float, float, float, float) override {}
  void clearStencil(uint8_t value, uint8_t mask) override {
    stencilClears.push_back({value, mask});
  }
  void draw(const DrawCommand& command) override {
    RecordedDraw d{command, {command.vertices, command.vertices + command.vertexCount}, bound};
    // The caller's arrays may not outlive the call, so the pointers are cleared and the vertices
    // are read from the copy. Indices are not copied; only their count remains in the command.
    d.command.vertices = nullptr;
    d.command.indices = nullptr;
    draws.push_back(std::move(d));
  }
  bool readPixels(int, int, int, int, uint8_t*) override { return false; }
  uint64_t drawCalls() const override { return draws.size(); }
  // Returns what `pendingErrors` holds and empties it, counting the calls.
  std::string takeErrors() override {
    ++errorChecks;
    return std::exchange(pendingErrors, {});
  }
  std::string pendingErrors;
  int errorChecks = 0;

  // Live textures, targets, the current binding and the error count carry on; drawCalls() restarts
  // from 0.
  void forget() {
    draws.clear();
    stencilClears.clear();
  }

  std::map<TextureId, int> live;
  std::map<RenderTargetId, TextureId> targets;
  std::vector<RecordedDraw> draws;
  std::vector<RecordedStencilClear> stencilClears;
  RenderTargetId bound = 0;
  // The screen's last viewport: x, y (bottom-left), width, height.
  std::array<int, 4> screenViewport{};

 private:
  // Starts at 1 because 0 means no texture, or the screen as a target.
  uint32_t next_ = 1;
};

}  // namespace engine::render::testing
