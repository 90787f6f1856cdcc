// The GLES2 device draws the same whether its programs are all built with
// it or each at its first draw: a plain tinted draw, an alpha-tested one
// and an exact copy, each into a small render target, read back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/gles2/gles2_device.h"
#include "platform/desktop/offscreen_surface.h"
#include "tests/support/needs_gl.h"

namespace engine::render {
namespace {
using gles2::Gles2Device;
using gles2::ProgramBuilding;

constexpr int kSide = 2;
using Pixels = std::vector<uint8_t>;

// One opaque red texel, one half-covered green, one clear, one opaque blue.
const std::array<uint8_t, kSide* kSide* 4> kTexels = {255, 0, 0, 255, 0, 128, 0,   128,
                                                      0,   0, 0, 0,   0, 0,   255, 255};

// The target after one draw of the texture over it whole (black before).
Pixels drawOnce(Gles2Device& device, DrawCommand command, TextureId texture) {
  const RenderTargetId target = device.createRenderTarget(kSide, kSide);
  if (!target) return {};
  device.bindRenderTarget(target, 0, 0, kSide, kSide);
  device.clearColor(0, 0, 0, 1);
  const auto side = float(kSide);
  const Vertex quad[4] = {{0, 0, 0, 0, 255, 128, 255, 255},
                          {side, 0, 1, 0, 255, 128, 255, 255},
                          {side, side, 1, 1, 255, 128, 255, 255},
                          {0, side, 0, 1, 255, 128, 255, 255}};
  static constexpr uint16_t kIndices[6] = {0, 1, 2, 2, 3, 0};
  command.vertices = quad;
  command.vertexCount = 4;
  command.indices = kIndices;
  command.indexCount = 6;
  command.texture = texture;
  command.projection = Mat4::ortho(side, side);
  device.draw(command);
  Pixels pixels(kSide * kSide * 4);
  if (!device.readPixels(0, 0, kSide, kSide, pixels.data())) pixels.clear();
  device.bindRenderTarget(0, 0, 0, kSide, kSide);
  device.deleteRenderTarget(target);
  return pixels;
}

struct Drawn {
  Pixels plain, alphaTested, copied;
  uint64_t drawCalls = 0;
};

Drawn drawWith(ProgramBuilding building) {
  std::string error;
  auto device = Gles2Device::create(&error, building);
  EXPECT_TRUE(device) << error;
  if (!device) return {};
  const TextureId texture = device->createTexture(kSide, kSide, kTexels.data());
  DrawCommand blended;
  blended.blend = {BlendFactor::kOne, BlendFactor::kOneMinusSrcAlpha};
  DrawCommand alphaTested = blended;
  alphaTested.alphaDiscard = 0.6f;
  DrawCommand copy;
  copy.exactCopy = true;
  Drawn drawn{drawOnce(*device, blended, texture), drawOnce(*device, alphaTested, texture),
              drawOnce(*device, copy, texture), 0};
  drawn.drawCalls = device->drawCalls();
  device->deleteTexture(texture);
  EXPECT_EQ(device->takeErrors(), "");
  return drawn;
}

TEST(Gles2Programs, BuiltAtFirstUseDrawAsTheOnesBuiltAhead) {
  std::string error;
  // Its context is current for the test.
  auto surface = platform::desktop::OffscreenSurface::create(16, 16, &error);
  if (!surface) SKIP_WITHOUT_GL_UNLESS_CI(error);
  const Drawn ahead = drawWith(ProgramBuilding::kAllAhead);
  const Drawn onFirstUse = drawWith(ProgramBuilding::kOnFirstUse);
  EXPECT_EQ(onFirstUse.drawCalls, 3u);
  EXPECT_EQ(onFirstUse.plain, ahead.plain);
  EXPECT_EQ(onFirstUse.alphaTested, ahead.alphaTested);
  EXPECT_EQ(onFirstUse.copied, ahead.copied);
  // What each program does (rows from the bottom, as the texture's): the
  // tint halves green; the alpha test drops the half-covered texel and
  // keeps the black beneath; the copy writes the texels as they are.
  const Pixels plain = {255, 0, 0, 255, 0, 64, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255};
  const Pixels alphaTested = {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255};
  const Pixels copied(kTexels.begin(), kTexels.end());
  EXPECT_EQ(onFirstUse.plain, plain);
  EXPECT_EQ(onFirstUse.alphaTested, alphaTested);
  EXPECT_EQ(onFirstUse.copied, copied);
}

}  // namespace
}  // namespace engine::render
