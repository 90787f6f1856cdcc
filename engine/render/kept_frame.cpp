#include "engine/render/kept_frame.h"

#include <utility>

namespace engine::render {
namespace {
// The copy's fill counts for 1 / kCopyShare of the screen's.
constexpr int64_t kCopyShare = 2;
// Drawing in the kept frame again after drawing on the screen needs the
// estimate to be below this share of drawing on the screen.
constexpr int64_t kResumeNumerator = 4, kResumeDenominator = 5;
}  // namespace

KeptFrame::~KeptFrame() { dropTarget(); }

void KeptFrame::dropTarget() {
  if (target_) device_.deleteRenderTarget(target_);
  target_ = 0;
  targetWidth_ = targetHeight_ = 0;
  keptValid_ = false;
}

void KeptFrame::begin(int x, int y, int width, int height, bool fillsWindow) {
  if (x != x_ || y != y_ || width != width_ || height != height_) forget();
  x_ = x, y_ = y, width_ = width, height_ = height;
  fillsWindow_ = fillsWindow;
  now_.begin(width, height);
  recording_ = true;
  drewDirectly_ = false;
}

void KeptFrame::forget() {
  comparable_ = false;
  keptValid_ = false;
  previous_.clear();
}

// Clears only what the frame needs cleared: colour where its first op does
// not paint over every pixel, the stencil where an op tests it (each clip
// level also clears its own bits before writing them).
void KeptFrame::clearBound(const PixelBox& area, bool colourAlways) {
  if (colourAlways || !now_.paintsOver(area)) device_.clearColor(0, 0, 0, 1);
  if (now_.testsStencilIn(area)) device_.clearStencil(0, 0xff);
}

void KeptFrame::drawWholeBound(bool colourAlways) {
  clearBound({0, 0, width_, height_}, colourAlways);
  replay_.replay(device_, now_, nullptr);
}

void KeptFrame::drawOnScreen() {
  device_.bindRenderTarget(0, x_, y_, width_, height_);
  // A clear reaches the bands beside a letterboxed viewport too.
  drawWholeBound(!fillsWindow_);
  keptValid_ = false;
}

// A screen whose every frame changes too much to be kept (an animation
// across it) leaves the kept frame unused: its pixels are let go rather than
// held for a still frame that may never come.
void KeptFrame::releaseTargetIfUnused() {
  // Counted up to the limit only: a screen may stay animated for days.
  if (framesDrawnDirectly_ < kFramesBeforeRelease) ++framesDrawnDirectly_;
  if (framesDrawnDirectly_ == kFramesBeforeRelease) dropTarget();
}

void KeptFrame::drawRecordedNow() {
  if (!recording_) return;
  drawOnScreen();
  recording_ = false;
  drewDirectly_ = true;
}

bool KeptFrame::ensureTarget() {
  if (target_ && targetWidth_ == width_ && targetHeight_ == height_) return true;
  dropTarget();
  target_ = device_.createRenderTarget(width_, height_);
  targetWidth_ = target_ ? width_ : 0;
  targetHeight_ = target_ ? height_ : 0;
  return target_ != 0;
}

// Pixels filled drawing the ops that touch `within` (all: null), clipped to it.
int64_t KeptFrame::fillOf(const PixelBox* within) const {
  int64_t pixels = 0;
  for (const FrameOp& op : now_.ops()) {
    if (op.kind() != FrameOpKind::kQuad) continue;
    if (!within) {
      pixels += op.box.area();
    } else {
      pixels += op.box.intersectedWith(*within).area();
    }
  }
  return pixels;
}

void KeptFrame::end() {
  const int64_t screen = int64_t(width_) * int64_t(height_);
  lastDirect_ = true;
  lastRedrawn_ = screen;
  if (drewDirectly_ || !recording_) {
    recording_ = false;
    forget();
    releaseTargetIfUnused();
    return;
  }
  recording_ = false;
  const FrameDamage damage = comparable_ ? damageBetween(previous_, now_) : FrameDamage{true, {}};
  // Fill is what a frame costs a software rasteriser, and the copy fills
  // the screen once more (unblended, about half a blended layer): redraw
  // in the kept frame only where that costs less than drawing on the screen.
  const int64_t direct = fillOf(nullptr);
  int64_t kept = screen / kCopyShare;
  if (damage.whole) {
    kept += direct;
  } else {
    for (const PixelBox& r : damage.rects) kept += fillOf(&r) + r.area();
  }
  // A kept frame lost to direct drawing is drawn whole once to be taken up
  // again: only worth it where it then saves a good share.
  const bool useKept =
      alwaysWhole_ ||
      (keptValid_ ? kept < direct : kept * kResumeDenominator < direct * kResumeNumerator);
  if (!useKept || !ensureTarget()) {
    drawOnScreen();
    releaseTargetIfUnused();
  } else {
    framesDrawnDirectly_ = 0;
    device_.bindRenderTarget(target_, 0, 0, width_, height_);
    if (!keptValid_ || damage.whole || alwaysWhole_) {
      drawWholeBound(false);
    } else {
      for (const PixelBox& r : damage.rects) {
        device_.setScissor(true, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        clearBound(r, false);
        replay_.replay(device_, now_, &r);
      }
      device_.setScissor(false, 0, 0, 0, 0);
      lastRedrawn_ = damage.area();
    }
    keptValid_ = true;
    lastDirect_ = false;
    present();
  }
  std::swap(previous_, now_);
  comparable_ = true;
}

void KeptFrame::present() {
  device_.bindRenderTarget(0, x_, y_, width_, height_);
  // The bands beside a letterboxed viewport (the opaque copy covers the rest).
  if (!fillsWindow_) device_.clearColor(0, 0, 0, 1);
  const auto w = float(width_), h = float(height_);
  // Target rows start at the bottom: v = 0 is the frame's lower edge.
  const Vertex quad[4] = {{0, 0, 0, 0, 255, 255, 255, 255},
                          {w, 0, 1, 0, 255, 255, 255, 255},
                          {w, h, 1, 1, 255, 255, 255, 255},
                          {0, h, 0, 1, 255, 255, 255, 255}};
  static constexpr uint16_t kIndices[6] = {0, 1, 2, 2, 3, 0};
  DrawCommand copy;
  copy.vertices = quad;
  copy.vertexCount = 4;
  copy.indices = kIndices;
  copy.indexCount = 6;
  copy.texture = device_.renderTargetTexture(target_);
  copy.blend = {BlendFactor::kOne, BlendFactor::kZero};
  copy.exactCopy = true;
  copy.projection = Mat4::ortho(w, h);
  device_.draw(copy);
}

}  // namespace engine::render
