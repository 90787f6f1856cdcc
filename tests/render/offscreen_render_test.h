// A render test fixture with one off-screen GLES2 surface for the whole
// suite (kWidth x kHeight): skipped without GL on a developer's machine,
// failed without it in CI. Each test gets a fresh director whose view is
// the surface's size and whose current renderer is the surface's.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/offscreen_surface.h"
#include "render_test_support.h"
#include "tests/support/needs_gl.h"

namespace engine::render::testing {

template <int kSurfaceWidth, int kSurfaceHeight>
class OffscreenRenderTest : public RenderTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    surface_ = platform::desktop::OffscreenSurface::create(kSurfaceWidth, kSurfaceHeight, &error)
                   .release();
    if (!surface_) skipReason_ = new std::string(error);
  }
  static void TearDownTestSuite() {
    delete surface_;
    surface_ = nullptr;
  }

  // False (the test skipped or failed) without a surface.
  bool setUpSurface() {
    if (!surface_) {
      [&] { SKIP_WITHOUT_GL_UNLESS_CI(*skipReason_); }();
      return false;
    }
    RenderTest::SetUp();
    Director::instance().setOpenGLView(
        std::make_unique<View>("test", Size(kSurfaceWidth, kSurfaceHeight)));
    Renderer::setCurrent(&surface_->renderer());
    return true;
  }

  static inline platform::desktop::OffscreenSurface* surface_ = nullptr;
  static inline std::string* skipReason_ = nullptr;
};

}  // namespace engine::render::testing
