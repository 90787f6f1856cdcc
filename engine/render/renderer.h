// The engine-side renderer that node draws submit to. It batches quads
// (consecutive quads with the same texture, blend mode, clip state and
// projection go in one draw call), keeps image and glyph pages resident on
// the device, runs the stencil levels of nested clipping nodes and the
// stack of render targets (canvases, transitions). A default-constructed
// renderer draws through its own counting device (GL-less runs).
//
// Section index: frame; drawing; clipping; render targets; textures.
// Main thread only. World units are design units; the screen target maps
// the design area onto the screen's viewport (exact fit).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/device.h"

namespace engine {
class Scene;
class View;
}  // namespace engine

namespace engine::render {

struct ImageRef;
class KeptFrame;
class NullDevice;
class TextureCache;

// A premultiplied colour for vertices: tint times opacity.
struct QuadColor {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  static QuadColor of(const Color3B& tint, uint8_t opacity);
};

class Renderer {
 public:
  static constexpr int kMaxClipDepth = 8;

  Renderer();
  explicit Renderer(RenderDevice& device);
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  RenderDevice& device() { return *device_; }
  uint64_t serial() const { return serial_; }
  // The live renderer with that serial, or null once it is gone.
  static Renderer* bySerial(uint64_t serial);
  // The renderer that draws the running game (the runtime installs it;
  // canvases draw into it), or null. A renderer that dies is uninstalled.
  static Renderer* current();
  static void setCurrent(Renderer* renderer);

  // --- Frame -----------------------------------------------------------
  // The screen's size in pixels, drawn whole; until set, the design size is used.
  void setScreenPixelSize(int width, int height);
  // The part of the screen drawn in: width x height pixels from (x, y), the
  // bottom-left corner, in the screen's pixels (with the rest of the screen
  // around it, or not: `fillsScreen`).
  void setScreenViewport(int x, int y, int width, int height, bool fillsScreen = false);
  // The view's viewport in its window (letterboxed or whole).
  void fitScreenToView(const View& view);
  // The viewport's size, pixels.
  int screenPixelWidth() const { return screenWidth_; }
  int screenPixelHeight() const { return screenHeight_; }
  Size designSize() const { return designSize_; }
  // Starts a frame for a design area of the given size (cleared to black).
  virtual void beginFrame(Size designSize);
  virtual void endFrame();
  // Whether every frame is drawn through this renderer. One that is not (an
  // off-screen surface that draws only the frames it captures) still takes
  // canvas paint at once; the frame drawer calls skipFrame() for each frame
  // it leaves undrawn.
  void setDrawsFrames(bool draws) { drawsFrames_ = draws; }
  bool drawsFrames() const { return drawsFrames_; }
  // The end of a frame that was not drawn: submits what was queued (canvas
  // paint), reports device errors and keeps releasing the pages of scenes
  // that are gone, as endFrame() does.
  void skipFrame();
  // Whether a frame redraws only where it differs from the last one: the
  // screen's draws are recorded, compared with the last frame's and
  // replayed where they changed in a kept copy of the frame, which is then
  // copied to the screen (kept_frame.h). Off by default, so that every
  // frame's draw calls are the scene's own (the dump's draw_calls).
  void setRedrawsOnlyDamage(bool on);
  bool redrawsOnlyDamage() const { return keptFrame_ != nullptr; }
  // The kept frame while redrawing only damage, else null (for tests).
  KeptFrame* keptFrame() { return keptFrame_.get(); }
  const KeptFrame* keptFrame() const { return keptFrame_.get(); }
  uint64_t lastFrameDrawCalls() const { return lastFrameDrawCalls_; }
  int errorCount() const { return errorCount_; }
  // The device's errors are asked for at the end of every `frames`-th frame
  // (1, the default: every frame). Asking waits for the GPU where it runs
  // apart (WebGL's getError is a round trip to the browser's GPU process),
  // so such a backend asks less often: an error is then logged up to that
  // many frames late, not lost (GL keeps its error flags until they are read).
  void setErrorCheckInterval(int frames);

  // --- Drawing ---------------------------------------------------------
  // Corners in order bottom-left, bottom-right, top-right, top-left.
  void drawQuad(TextureId texture, const Vertex (&quad)[4],
                BlendMode blend = BlendMode::premultiplied());
  // The rectangle `local` of node space through `toWorld`, textured with
  // (u0, v0) at its top-left and (u1, v1) at its bottom-right.
  void drawRect(TextureId texture, const AffineTransform& toWorld, const Rect& local, float u0,
                float v0, float u1, float v1, QuadColor color,
                BlendMode blend = BlendMode::premultiplied());
  // An image (page rectangle) over its content rectangle.
  void drawImage(const ImageRef& image, bool flipX, const AffineTransform& toWorld, QuadColor color,
                 BlendMode blend = BlendMode::premultiplied());
  // Sends the pending batch to the device.
  void flush();
  // Clears the current target to transparent, stencil included.
  void clearTarget();
  // Whether drawing now lands on the screen's pixel grid: the screen, or a
  // target of its pixel size, with the frame's projection.
  bool drawsOnScreenGrid() const;

  // --- Clipping --------------------------------------------------------
  // Starts a clip level: what is drawn until beginClippedContent() writes
  // the stencil shape (fragments with alpha at or below the threshold do
  // not count when it is below 1). False when no stencil level is left;
  // then the caller draws its content unclipped and calls nothing else.
  bool beginClip(bool inverted, float alphaThreshold);
  void beginClippedContent();
  void endClip();
  int clipDepth() const;

  // --- Render targets ----------------------------------------------------
  RenderTargetId createTarget(int width, int height);
  void deleteTarget(RenderTargetId target);
  // Draws into the target until popTarget(), with the given projection.
  void pushTarget(RenderTargetId target, int width, int height, const Mat4& projection);
  void popTarget();
  // Replaces the projection of the current target (flushes first).
  void setProjection(const Mat4& projection);
  const Mat4& projection() const;
  // A target of the screen's pixel size kept for transitions.
  RenderTargetId screenSizedTarget();

  // --- Textures ----------------------------------------------------------
  TextureId pageTexture(int page);
  TextureId glyphPageTexture(int page);
  TextureId whiteTexture();
  TextureId transparentTexture();
  size_t residentPages() const { return pageTextures_.size(); }
  // Releases the textures of pages no node uses any more.
  void releaseUnusedPages();

 private:
  struct Target {
    RenderTargetId id;
    int width, height;
    Mat4 projection;
    int clipDepth = 0;
  };
  struct BatchKey {
    TextureId texture = 0;
    BlendMode blend;
    StencilState stencil;
    bool colorWrite = true;
    float alphaDiscard = -1;
    uint64_t projectionVersion = 0;
    bool operator==(const BatchKey&) const = default;
  };
  BlendMode blendFor(TextureId texture, const Vertex (&quad)[4], BlendMode blend) const;
  void bindTop();
  void bindTargetOnly(const Target& target);
  void applyContentState();
  Target& top();
  const Target& top() const;
  void noteSceneChange();
  void finishFrame();
  // Whether drawing on the screen is being recorded now.
  bool recordingScreen() const;
  // Before a texture's content changes or it is deleted: recorded ops that
  // read it are drawn at once.
  void textureWillChange(TextureId texture);
  // Deletes one of the renderer's textures, after textureWillChange().
  void deleteTexture(TextureId texture);
  // A texture has new content (created, updated, or a target drawn into).
  void noteNewContent(TextureId texture);
  uint64_t contentVersion(TextureId texture) const;
  // The director's texture cache, after dropping textures of an older one.
  TextureCache& cache();

  std::unique_ptr<NullDevice> ownDevice_;
  RenderDevice* device_;
  uint64_t serial_;
  int screenX_ = 0, screenY_ = 0, screenWidth_ = 0, screenHeight_ = 0;
  bool viewportFillsScreen_ = false;
  bool screenSizeSet_ = false;
  Size designSize_{1024, 768};
  std::vector<Target> targets_;
  Target idleScreen_{0, 0, 0, {}, 0};

  StencilState stencil_;
  bool colorWrite_ = true;
  float alphaDiscard_ = -1;
  uint64_t projectionVersion_ = 1;
  BatchKey batchKey_;
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  std::vector<bool> clipInverted_;
  bool clipOverflowReported_ = false;

  uint64_t frameStartCalls_ = 0;
  uint64_t lastFrameDrawCalls_ = 0;
  bool drawsFrames_ = true;
  int errorCount_ = 0;
  int errorCheckInterval_ = 1;
  int framesSinceErrorCheck_ = 0;

  uint64_t cacheGeneration_ = 0;
  std::map<int, TextureId> pageTextures_;
  std::vector<std::pair<TextureId, uint32_t>> glyphTextures_;
  std::vector<RenderTargetId> ownTargets_;
  TextureId white_ = 0, transparent_ = 0;
  RenderTargetId screenTarget_ = 0;
  int screenTargetWidth_ = 0, screenTargetHeight_ = 0;
  const Scene* lastScene_ = nullptr;
  int sweepInFrames_ = 0;

  std::unique_ptr<KeptFrame> keptFrame_;
  std::unordered_map<TextureId, uint64_t> contentVersions_;
  // Textures whose every texel is opaque (pages found so when decoded, white).
  std::unordered_set<TextureId> opaqueTextures_;
  uint64_t lastContentVersion_ = 0;
  uint64_t recordedProjectionVersion_ = 0;
};

}  // namespace engine::render
