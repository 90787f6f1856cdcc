// The OpenGL ES 2 render device (GLSL ES 1.00): the same code runs on
// desktop GLES (Mesa), phones and WebGL 1. Needs a current GL context for
// its whole life; create it after the context and destroy it before.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/device.h"

namespace engine::render::gles2 {

// When the programs that draws seldom need (alpha test, exact copy) are
// built: all with the device (a page that waits for a tap anyway), or at
// their first draw (a window's first frame builds only what it draws).
enum class ProgramBuilding { kAllAhead, kOnFirstUse };

class Gles2Device final : public RenderDevice {
 public:
  // Null (with `error`) when the shaders cannot be built in this context.
  // A program built later that fails logs why once, and its draws are
  // skipped.
  static std::unique_ptr<Gles2Device> create(std::string* error,
                                             ProgramBuilding building = ProgramBuilding::kAllAhead);
  ~Gles2Device() override;

  const char* name() const override { return "gles2"; }
  bool producesPixels() const override { return true; }

  TextureId createTexture(int width, int height, const uint8_t* pixels) override;
  void updateTexture(TextureId texture, int x, int y, int width, int height,
                     const uint8_t* pixels) override;
  void deleteTexture(TextureId texture) override;

  RenderTargetId createRenderTarget(int width, int height) override;
  TextureId renderTargetTexture(RenderTargetId target) const override;
  void deleteRenderTarget(RenderTargetId target) override;
  void bindRenderTarget(RenderTargetId target, int x, int y, int width, int height) override;

  void setScissor(bool enabled, int x, int y, int width, int height) override;
  void clearColor(float r, float g, float b, float a) override;
  void clearStencil(uint8_t value, uint8_t mask) override;
  void draw(const DrawCommand& command) override;
  bool readPixels(int x, int y, int width, int height, uint8_t* out) override;

  uint64_t drawCalls() const override { return drawCalls_; }
  std::string takeErrors() override;
  void submit() override;

 private:
  Gles2Device() = default;
  struct Program;
  struct Target {
    unsigned framebuffer = 0;
    unsigned stencil = 0;
    TextureId texture = 0;
  };
  enum ProgramKind { kPlain, kAlphaTest, kCopy, kProgramKinds };
  bool init(std::string* error, ProgramBuilding building);
  // Queues the program's compile and link, asking nothing back.
  void startProgram(ProgramKind kind);
  // The program, built now if it is not yet; null if it cannot be.
  const Program* program(ProgramKind kind, std::string* error = nullptr);
  void applyState(const DrawCommand& command);

  std::unique_ptr<Program> programs_[kProgramKinds];
  bool programFailed_[kProgramKinds] = {};
  unsigned vertexShader_ = 0;  // shared by every program
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  unsigned defaultFramebuffer_ = 0;
  std::map<RenderTargetId, Target> targets_;
  RenderTargetId nextTarget_ = 1;
  uint64_t drawCalls_ = 0;
  bool scissor_ = false;
  bool blending_ = true;
};

}  // namespace engine::render::gles2
