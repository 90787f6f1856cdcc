// The screen's last frame kept in a render target of the viewport's size,
// so that the next frame redraws only where it differs: the frame's screen
// ops are recorded (frame_ops.h), compared with the last frame's
// (frame_damage.h), and replayed only inside the damaged rectangles, each
// scissored, cleared as a frame begins and drawn over in order. The kept
// frame is then copied to the screen in one opaque quad, so the window gets
// a whole frame every time (swaps need not preserve it). A frame whose
// damage would fill more pixels, with the copy, than drawing it whole is
// drawn on the screen directly instead (the kept frame is then taken up
// again once the damage is small; a kept frame unused for a while is let
// go, its memory with it). Main thread only; used by Renderer.
#pragma once

#include <cstdint>

#include "engine/render/frame_damage.h"
#include "engine/render/frame_ops.h"

namespace engine::render {

class KeptFrame {
 public:
  explicit KeptFrame(RenderDevice& device) : device_(device) {}
  ~KeptFrame();
  KeptFrame(const KeptFrame&) = delete;
  KeptFrame& operator=(const KeptFrame&) = delete;

  // Starts recording a frame drawn over the screen's viewport (window
  // pixels, bottom-left corner at x, y), which may be the whole window
  // (then the copy alone covers it: nothing around it is cleared).
  void begin(int x, int y, int width, int height, bool fillsWindow = false);
  bool recording() const { return recording_; }
  FrameOpList& ops() { return now_; }
  // Draws what is recorded so far on the screen now; the rest of the frame
  // is drawn there directly and the next one is drawn whole. For a texture
  // that recorded ops read and that is about to change.
  void drawRecordedNow();
  // Redraws the damage in the kept frame and copies it to the screen (or
  // draws the whole frame on the screen).
  void end();
  // The next frame is drawn whole (a frame went undrawn, or the screen's
  // content was lost).
  void forget();

  // Draws every frame whole into the kept frame, then copies it: the
  // frames a damaged redraw must match exactly (for tests). Drawing into a
  // render target and drawing on the window may round a blended edge
  // pixel a level apart on some GL implementations.
  void setAlwaysWhole(bool on) { alwaysWhole_ = on; }

  // What the last frame redrew: pixels, and whether it drew on the screen
  // directly instead of through the kept frame.
  int64_t lastRedrawnPixels() const { return lastRedrawn_; }
  bool lastDrewDirectly() const { return lastDirect_; }
  // Whether the kept frame's render target is held (it is let go after
  // kFramesBeforeRelease frames in a row drawn on the screen directly).
  bool holdsTarget() const { return target_ != 0; }
  static constexpr int kFramesBeforeRelease = 120;

 private:
  // Clears `area` of the bound target (the scissor's, or all of it) as a
  // frame begins, as far as the frame needs it; `colourAlways`: the colour
  // whatever the frame draws.
  void clearBound(const PixelBox& area, bool colourAlways);
  // Clears the bound target and draws the whole frame into it.
  void drawWholeBound(bool colourAlways);
  void drawOnScreen();
  void releaseTargetIfUnused();
  // Deletes the render target, if any: the kept pixels are gone.
  void dropTarget();
  int64_t fillOf(const PixelBox* within) const;
  void present();
  bool ensureTarget();

  RenderDevice& device_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  bool fillsWindow_ = false;
  FrameOpList now_, previous_;
  FrameReplay replay_;
  RenderTargetId target_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  bool recording_ = false;
  bool comparable_ = false;  // previous_ holds the last frame, whole
  bool keptValid_ = false;   // target_ holds the last frame's pixels
  bool drewDirectly_ = false;
  int framesDrawnDirectly_ = 0;  // in a row
  int64_t lastRedrawn_ = 0;
  bool lastDirect_ = false;
  bool alwaysWhole_ = false;
};

}  // namespace engine::render
