/*
 * Turns quads into device draw calls and tracks the target, projection, clip and texture state
 * they need. Quads that share a BatchKey collect in vertices_ and indices_ until flush() sends
 * them, so code that changes the device's binding, the stencil contents or a texture must flush
 * first. With a kept frame, quads and clears aimed at the screen are recorded into it instead.
 * beginFrame() starts the target stack with the screen, and pushTarget() and popTarget() must pair
 * up. Page and glyph textures are made on first use and dropped when the cache's generation
 * changes.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/kept_frame.h"
#include "engine/render/null_device.h"
#include "engine/render/texture_cache.h"

namespace engine::render {
namespace {
// Quads per draw call before a batch is split (16-bit indices).
constexpr size_t kMaxBatchQuads = 16384;

std::map<uint64_t, Renderer*>& liveRenderers() {
  static std::map<uint64_t, Renderer*> live;
  return live;
}

// Serials start at 1 and are not reused, so bySerial() cannot take a new renderer for a destroyed
// one at the same address.
uint64_t nextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

bool everyPixelOpaque(const std::vector<uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

// Adding 127 rounds to the nearest: 255 at alpha 128 is 32767 / 255, which is 128.
uint8_t scaled(uint8_t value, unsigned alpha) { return uint8_t((value * alpha + 127) / 255); }
}  // namespace

QuadColor QuadColor::of(const Color3B& tint, uint8_t opacity) {
  return {scaled(tint.r, opacity), scaled(tint.g, opacity), scaled(tint.b, opacity), opacity};
}

Renderer::Renderer()
    : ownDevice_(std::make_unique<NullDevice>()), device_(ownDevice_.get()), serial_(nextSerial()) {
  liveRenderers()[serial_] = this;
}

Renderer::Renderer(RenderDevice& device) : device_(&device), serial_(nextSerial()) {
  liveRenderers()[serial_] = this;
}

Renderer::~Renderer() {
  keptFrame_.reset();
  liveRenderers().erase(serial_);
  if (current() == this) setCurrent(nullptr);
  for (auto& [page, texture] : pageTextures_) device_->deleteTexture(texture);
  for (auto& [texture, version] : glyphTextures_) device_->deleteTexture(texture);
  for (RenderTargetId target : ownTargets_) device_->deleteRenderTarget(target);
  if (white_) device_->deleteTexture(white_);
  if (transparent_) device_->deleteTexture(transparent_);
}

namespace {
Renderer*& currentSlot() {
  static Renderer* renderer = nullptr;
  return renderer;
}
}  // namespace

Renderer* Renderer::current() { return currentSlot(); }

void Renderer::setCurrent(Renderer* renderer) { currentSlot() = renderer; }

Renderer* Renderer::bySerial(uint64_t serial) {
  auto it = liveRenderers().find(serial);
  return it == liveRenderers().end() ? nullptr : it->second;
}

// --- Frame -------------------------------------------------------------

void Renderer::setScreenPixelSize(int width, int height) {
  setScreenViewport(0, 0, width, height, true);
}

void Renderer::setScreenViewport(int x, int y, int width, int height, bool fillsScreen) {
  screenX_ = std::max(0, x);
  screenY_ = std::max(0, y);
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
  viewportFillsScreen_ = fillsScreen && screenX_ == 0 && screenY_ == 0;
  screenSizeSet_ = true;
}

void Renderer::fitScreenToView(const View& view) {
  const PixelRect& viewport = view.getViewport();
  if (viewport.width <= 0 || viewport.height <= 0) return;
  // The view counts rows from the top, the device from the bottom.
  const int windowWidth = int(view.getWindowSize().width);
  const int windowHeight = int(view.getWindowSize().height);
  const bool fills = viewport.x == 0 && viewport.y == 0 && viewport.width == windowWidth &&
                     viewport.height == windowHeight;
  // In a window 800 high, a viewport 50 from the top and 600 high starts at 800 - 50 - 600 = 150
  // from the bottom.
  setScreenViewport(viewport.x, windowHeight - viewport.y - viewport.height, viewport.width,
                    viewport.height, fills);
}

void Renderer::beginFrame(Size designSize) {
  flush();
  designSize_ = designSize;
  if (!screenSizeSet_) {
    screenWidth_ = std::max(1, int(designSize.width));
    screenHeight_ = std::max(1, int(designSize.height));
  }
  // Drops any target or clip level that the last frame left open.
  targets_.clear();
  clipInverted_.clear();
  targets_.push_back(
      {0, screenWidth_, screenHeight_, Mat4::ortho(designSize.width, designSize.height), 0});
  ++projectionVersion_;
  bindTop();
  frameStartCalls_ = device_->drawCalls();
  if (keptFrame_) {
    // The clear is the replay's, in each damaged part.
    keptFrame_->begin(screenX_, screenY_, screenWidth_, screenHeight_, viewportFillsScreen_);
    return;
  }
  device_->clearColor(0, 0, 0, 1);
  device_->clearStencil(0, 0xff);
}

void Renderer::endFrame() {
  flush();
  if (keptFrame_) keptFrame_->end();
  lastFrameDrawCalls_ = device_->drawCalls() - frameStartCalls_;
  finishFrame();
}

// Still submits and runs finishFrame(), so error checks and the page sweep keep their pace while
// nothing is drawn.
void Renderer::skipFrame() {
  flush();
  if (keptFrame_) keptFrame_->forget();
  finishFrame();
}

void Renderer::setRedrawsOnlyDamage(bool on) {
  if (on == (keptFrame_ != nullptr)) return;
  if (keptFrame_) keptFrame_->drawRecordedNow();
  keptFrame_ = on ? std::make_unique<KeptFrame>(*device_) : nullptr;
}

// Only the screen at the bottom of the stack is recorded; with another target pushed, quads go
// through the batch.
bool Renderer::recordingScreen() const {
  return keptFrame_ && keptFrame_->recording() && targets_.size() == 1;
}

// Recorded quads name a texture by id, so they must be drawn before its pixels change or it is
// deleted. The flush sends the batch of the current target while that target is still bound.
void Renderer::textureWillChange(TextureId texture) {
  if (!keptFrame_ || !keptFrame_->recording() || !keptFrame_->ops().reads(texture)) return;
  flush();
  keptFrame_->drawRecordedNow();
  // Drawing goes on where it was.
  if (!targets_.empty()) bindTargetOnly(top());
}

// Does not flush by itself when nothing recorded reads the texture, so callers flush first, as
// cache() and releaseUnusedPages() do.
void Renderer::deleteTexture(TextureId texture) {
  textureWillChange(texture);
  opaqueTextures_.erase(texture);
  device_->deleteTexture(texture);
}

// Versions rise across all textures, so no two contents share one; contentVersion() gives 0 for a
// texture never noted.
void Renderer::noteNewContent(TextureId texture) {
  if (texture) contentVersions_[texture] = ++lastContentVersion_;
}

uint64_t Renderer::contentVersion(TextureId texture) const {
  auto it = contentVersions_.find(texture);
  return it == contentVersions_.end() ? 0 : it->second;
}

void Renderer::setErrorCheckInterval(int frames) {
  errorCheckInterval_ = std::max(1, frames);
  framesSinceErrorCheck_ = 0;
}

void Renderer::finishFrame() {
  device_->submit();
  if (++framesSinceErrorCheck_ >= errorCheckInterval_) {
    framesSinceErrorCheck_ = 0;
    const std::string errors = device_->takeErrors();
    if (!errors.empty()) {
      ++errorCount_;
      logWarning("render device %s: %s", device_->name(), errors.c_str());
    }
  }
  noteSceneChange();
}

void Renderer::noteSceneChange() {
  if (!Director::exists()) return;
  const Scene* scene = Director::instance().getRunningScene();
  if (scene != lastScene_) {
    lastScene_ = scene;
    // The old scene's nodes die after this frame; sweep once they are gone.
    sweepInFrames_ = 2;
  }
  // Set to 2 at the end of one frame, the counter drops to 1 in the same call and to 0 at the end
  // of the next frame, when the sweep runs.
  if (sweepInFrames_ > 0 && --sweepInFrames_ == 0) releaseUnusedPages();
}

// --- Drawing -------------------------------------------------------------

// An opaque texture through opaque vertices blended source over: the
// source replaces the destination whatever the blend, so it is drawn
// unblended, which a software rasteriser fills faster (same pixels).
BlendMode Renderer::blendFor(TextureId texture, const Vertex (&quad)[4], BlendMode blend) const {
  // With a source alpha of 1, both source factors are 1 and the destination factor is 0, so kOne
  // with kZero gives the same result.
  const bool sourceOver = blend.dst == BlendFactor::kOneMinusSrcAlpha &&
                          (blend.src == BlendFactor::kOne || blend.src == BlendFactor::kSrcAlpha);
  if (!sourceOver || !colorWrite_ || !opaqueTextures_.contains(texture)) return blend;
  for (const Vertex& v : quad) {
    if (v.a != 255) return blend;
  }
  return {BlendFactor::kOne, BlendFactor::kZero};
}

void Renderer::drawQuad(TextureId texture, const Vertex (&quad)[4], BlendMode requested) {
  const BlendMode blend = opaqueTextures_.empty() ? requested : blendFor(texture, quad, requested);
  if (recordingScreen()) {
    FrameOpList& ops = keptFrame_->ops();
    // The projection is recorded again only after its version has moved, which happens in
    // beginFrame(), pushTarget(), popTarget() and setProjection().
    if (recordedProjectionVersion_ != projectionVersion_) {
      ops.useProjection(top().projection);
      recordedProjectionVersion_ = projectionVersion_;
    }
    DrawCommand state;
    state.texture = texture;
    state.blend = blend;
    state.stencil = stencil_;
    state.colorWrite = colorWrite_;
    state.alphaDiscard = alphaDiscard_;
    state.projection = top().projection;
    ops.addQuad(state, contentVersion(texture), quad, opaqueTextures_.contains(texture));
    return;
  }
  const BatchKey key{texture, blend, stencil_, colorWrite_, alphaDiscard_, projectionVersion_};
  // 16384 quads make 65536 vertices, the most that 16-bit indices can reach. flush() reads
  // batchKey_, so the new key is stored after it.
  if (!(key == batchKey_) || vertices_.size() / 4 >= kMaxBatchQuads) {
    flush();
    batchKey_ = key;
  }
  const auto base = uint16_t(vertices_.size());
  vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
  // Two triangles over the four corners; the second quad of a batch, at base 4, gets 4, 5, 6, 6,
  // 7, 4.
  for (uint16_t i : {0, 1, 2, 2, 3, 0}) indices_.push_back(uint16_t(base + i));
}

void Renderer::drawRect(TextureId texture, const AffineTransform& toWorld, const Rect& local,
                        float u0, float v0, float u1, float v1, QuadColor c, BlendMode blend) {
  const Vec2 bl = toWorld.apply({local.minX(), local.minY()});
  const Vec2 br = toWorld.apply({local.maxX(), local.minY()});
  const Vec2 tr = toWorld.apply({local.maxX(), local.maxY()});
  const Vec2 tl = toWorld.apply({local.minX(), local.maxY()});
  // World y points up while v runs down the texture, so the bottom corners take v1. The corner
  // order matches drawQuad()'s indices.
  const Vertex quad[4] = {{bl.x, bl.y, u0, v1, c.r, c.g, c.b, c.a},
                          {br.x, br.y, u1, v1, c.r, c.g, c.b, c.a},
                          {tr.x, tr.y, u1, v0, c.r, c.g, c.b, c.a},
                          {tl.x, tl.y, u0, v0, c.r, c.g, c.b, c.a}};
  drawQuad(texture, quad, blend);
}

void Renderer::drawImage(const ImageRef& image, bool flipX, const AffineTransform& toWorld,
                         QuadColor color, BlendMode blend) {
  const Rect local{0, 0, image.size.width, image.size.height};
  if (image.page < 0 || image.pageWidth <= 0 || image.pageHeight <= 0) {
    drawRect(transparentTexture(), toWorld, local, 0, 0, 1, 1, color, blend);
    return;
  }
  float u0 = float(image.x) / float(image.pageWidth);
  float u1 = float(image.x + image.width) / float(image.pageWidth);
  const float v0 = float(image.y) / float(image.pageHeight);
  const float v1 = float(image.y + image.height) / float(image.pageHeight);
  if (flipX) std::swap(u0, u1);
  drawRect(pageTexture(image.page), toWorld, local, u0, v0, u1, v1, color, blend);
}

void Renderer::flush() {
  if (indices_.empty()) return;
  DrawCommand command;
  // The command points into the renderer's own vectors, which are cleared right after, so a device
  // must use them within draw().
  command.vertices = vertices_.data();
  command.vertexCount = int(vertices_.size());
  command.indices = indices_.data();
  command.indexCount = int(indices_.size());
  command.texture = batchKey_.texture;
  command.blend = batchKey_.blend;
  command.stencil = batchKey_.stencil;
  command.colorWrite = batchKey_.colorWrite;
  command.alphaDiscard = batchKey_.alphaDiscard;
  // Taken from the current top target, not from the batch, so code that changes the projection or
  // the stack must flush before it does.
  command.projection = projection();
  device_->draw(command);
  vertices_.clear();
  indices_.clear();
}

void Renderer::clearTarget() {
  flush();
  if (recordingScreen()) {
    keptFrame_->ops().addColorClear(0, 0, 0, 0);
    return;
  }
  device_->clearColor(0, 0, 0, 0);
  device_->clearStencil(0, 0xff);
}

bool Renderer::drawsOnScreenGrid() const {
  if (targets_.empty()) return false;
  const Target& t = top();
  return t.width == screenWidth_ && t.height == screenHeight_ &&
         t.projection == Mat4::ortho(designSize_.width, designSize_.height);
}

// --- Clipping ------------------------------------------------------------

int Renderer::clipDepth() const { return targets_.empty() ? 0 : top().clipDepth; }

// Starts the shape of a clip level. The caller draws the shape, calls beginClippedContent(), draws
// the content and then calls endClip(). Each level owns one stencil bit: at depth 1 the bit is 2,
// and the clear and the shape touch that bit alone, leaving outer levels intact. After false
// nothing was pushed, so the matching endClip() must be left out or it would close the enclosing
// level.
bool Renderer::beginClip(bool inverted, float alphaThreshold) {
  const int depth = clipDepth();
  if (depth >= kMaxClipDepth || targets_.empty()) {
    if (!clipOverflowReported_) {
      logWarning("clipping nested deeper than %d levels is drawn unclipped", kMaxClipDepth);
      clipOverflowReported_ = true;
    }
    return false;
  }
  // The stencil clear acts at once, so quads already waiting must be drawn under the old contents.
  flush();
  const auto bit = uint8_t(1u << depth);
  // Inverted levels start with the bit set and the shape clears it, so that
  // content always needs every level's bit set.
  if (recordingScreen()) {
    keptFrame_->ops().addStencilClear(inverted ? bit : 0, bit);
  } else {
    device_->clearStencil(inverted ? bit : 0, bit);
  }
  // The shape passes everywhere, even outside the outer levels; content is still confined, as it
  // tests the bits of all open levels.
  stencil_ = {true, StencilFunc::kAlways, uint8_t(inverted ? 0 : bit), 0xff,
              bit,  StencilOp::kReplace};
  colorWrite_ = false;
  // A threshold of 1 or more turns the alpha test off with -1, and one below 0 counts as 0.
  alphaDiscard_ = alphaThreshold < 1 ? std::max(0.0f, alphaThreshold) : -1;
  clipInverted_.push_back(inverted);
  return true;
}

void Renderer::beginClippedContent() {
  flush();
  // The depth belongs to the target, so clips inside a pushed target start again from 0.
  ++top().clipDepth;
  applyContentState();
}

// The level's bit stays in the stencil buffer; outer content ignores it, and the next beginClip()
// at this depth clears it.
void Renderer::endClip() {
  flush();
  if (top().clipDepth > 0) --top().clipDepth;
  if (!clipInverted_.empty()) clipInverted_.pop_back();
  applyContentState();
}

void Renderer::applyContentState() {
  const int depth = targets_.empty() ? 0 : top().clipDepth;
  colorWrite_ = true;
  alphaDiscard_ = -1;
  if (depth == 0) {
    stencil_ = {};
    return;
  }
  // At depth 2 the mask is 3: a pixel shows where both levels' bits are set.
  const auto mask = uint8_t((1u << depth) - 1);
  stencil_ = {true, StencilFunc::kEqual, mask, mask, 0, StencilOp::kKeep};
}

// --- Render targets --------------------------------------------------------

Renderer::Target& Renderer::top() { return targets_.empty() ? idleScreen_ : targets_.back(); }
// An empty stack falls back to idleScreen_, so asking for the projection before the first frame is
// valid.
const Renderer::Target& Renderer::top() const {
  return targets_.empty() ? idleScreen_ : targets_.back();
}

RenderTargetId Renderer::createTarget(int width, int height) {
  // The pending batch goes first: making a target may leave the device
  // bound to it, with its viewport.
  flush();
  const RenderTargetId target = device_->createRenderTarget(width, height);
  if (target) ownTargets_.push_back(target);
  noteNewContent(device_->renderTargetTexture(target));
  // Binds without applyContentState(), which would end the shape state if this happens between
  // beginClip() and beginClippedContent().
  if (!targets_.empty()) bindTargetOnly(top());
  return target;
}

void Renderer::deleteTarget(RenderTargetId target) {
  auto it = std::find(ownTargets_.begin(), ownTargets_.end(), target);
  if (it == ownTargets_.end()) return;
  flush();  // the pending batch may read the target
  textureWillChange(device_->renderTargetTexture(target));
  ownTargets_.erase(it);
  device_->deleteRenderTarget(target);
}

void Renderer::bindTargetOnly(const Target& t) {
  if (t.id == 0) {
    device_->bindRenderTarget(0, screenX_, screenY_, screenWidth_ > 0 ? screenWidth_ : 1,
                              screenHeight_ > 0 ? screenHeight_ : 1);
  } else {
    device_->bindRenderTarget(t.id, 0, 0, t.width, t.height);
  }
}

// Also sets the clip state from the target's own depth: a pushed target starts unclipped, and
// popping brings back the outer clip.
void Renderer::bindTop() {
  bindTargetOnly(top());
  applyContentState();
}

void Renderer::pushTarget(RenderTargetId target, int width, int height, const Mat4& projection) {
  flush();
  // Drawing into the target changes what its texture shows.
  const TextureId texture = device_->renderTargetTexture(target);
  textureWillChange(texture);
  noteNewContent(texture);
  targets_.push_back({target, width, height, projection, 0});
  ++projectionVersion_;
  bindTop();
}

void Renderer::popTarget() {
  flush();
  if (!targets_.empty()) targets_.pop_back();
  // The older projection returns under a new version; versions only rise, so equal numbers mean an
  // unchanged projection.
  ++projectionVersion_;
  bindTop();
}

void Renderer::setProjection(const Mat4& projection) {
  flush();
  top().projection = projection;
  ++projectionVersion_;
}

const Mat4& Renderer::projection() const { return top().projection; }

// One target is shared by all callers, so a later user draws over an earlier one's picture. It is
// remade when the screen size changes, and a failed creation (0) is tried again at the next call.
RenderTargetId Renderer::screenSizedTarget() {
  if (screenTarget_ && screenTargetWidth_ == screenWidth_ && screenTargetHeight_ == screenHeight_) {
    return screenTarget_;
  }
  if (screenTarget_) deleteTarget(screenTarget_);
  screenTarget_ = createTarget(screenWidth_, screenHeight_);
  screenTargetWidth_ = screenWidth_;
  screenTargetHeight_ = screenHeight_;
  return screenTarget_;
}

// --- Textures --------------------------------------------------------------

TextureCache& Renderer::cache() {
  TextureCache& cache = textureCache();
  // Must run before a texture id is taken from the maps, since a new generation deletes them all.
  // The pending batch may still name old textures, hence the flush.
  if (cache.generation() != cacheGeneration_) {
    flush();
    for (auto& [page, texture] : pageTextures_) deleteTexture(texture);
    for (auto& [texture, version] : glyphTextures_) deleteTexture(texture);
    pageTextures_.clear();
    glyphTextures_.clear();
    cacheGeneration_ = cache.generation();
  }
  return cache;
}

TextureId Renderer::pageTexture(int page) {
  TextureCache& textures = cache();
  if (auto it = pageTextures_.find(page); it != pageTextures_.end()) return it->second;
  TextureId texture = 0;
  if (!device_->producesPixels()) {
    // A device that makes no pixels needs only the page's size: decoding
    // the pages of every run would cost far more than drawing its frames.
    int width = 0, height = 0;
    if (textures.pageSize(page, width, height))
      texture = device_->createTexture(width, height, nullptr);
  } else if (const DecodedImage image = textures.decodePage(page); !image.pixels.empty()) {
    texture = device_->createTexture(image.width, image.height, image.pixels.data());
    // Atlas pages stop at once (their gutters are transparent); a picture
    // of its own, such as a screen's background, is read through.
    if (texture && everyPixelOpaque(image.pixels)) opaqueTextures_.insert(texture);
  }
  // A failure is not stored, so the page is tried again at the next call.
  if (!texture) return transparentTexture();
  noteNewContent(texture);
  pageTextures_.emplace(page, texture);
  return texture;
}

TextureId Renderer::glyphPageTexture(int page) {
  const auto& pages = cache().glyphs().pages();
  if (page < 0 || size_t(page) >= pages.size()) return transparentTexture();
  // Pages can be asked for out of order; slots in between get texture 0, which means not created
  // yet.
  if (glyphTextures_.size() <= size_t(page)) glyphTextures_.resize(size_t(page) + 1, {0, 0});
  auto& [texture, version] = glyphTextures_[size_t(page)];
  const GlyphPage& source = pages[size_t(page)];
  if (!texture) {
    texture = device_->createTexture(GlyphPage::kSide, GlyphPage::kSide, source.rgba.data());
    noteNewContent(texture);
    version = source.version;
  } else if (version != source.version) {
    flush();  // a pending batch may use the page's old content
    textureWillChange(texture);
    noteNewContent(texture);
    device_->updateTexture(texture, 0, 0, GlyphPage::kSide, GlyphPage::kSide, source.rgba.data());
    version = source.version;
  }
  return texture ? texture : transparentTexture();
}

TextureId Renderer::whiteTexture() {
  static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
  if (!white_) {
    noteNewContent(white_ = device_->createTexture(1, 1, kWhite));
    // Marking it opaque lets solid, fully opaque rectangles take blendFor()'s unblended path.
    if (white_) opaqueTextures_.insert(white_);
  }
  return white_;
}

TextureId Renderer::transparentTexture() {
  static constexpr uint8_t kClear[4] = {0, 0, 0, 0};
  if (!transparent_) noteNewContent(transparent_ = device_->createTexture(1, 1, kClear));
  return transparent_;
}

void Renderer::releaseUnusedPages() {
  flush();
  // cache() may empty pageTextures_, so it runs before the loop takes an iterator.
  TextureCache& textures = cache();
  for (auto it = pageTextures_.begin(); it != pageTextures_.end();) {
    if (textures.pageUsers(it->first) == 0) {
      deleteTexture(it->second);
      it = pageTextures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::render
