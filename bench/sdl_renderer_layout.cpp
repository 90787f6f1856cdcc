/*
 * Draws the bench scene through SDL_Renderer into a hidden window and holds every SDL object it
 * needs in one State. create() sets up video, window, renderer and textures in that order, and any
 * failure returns null while State frees what exists so far. frame() then draws sprites, labels
 * and particles, back to front. Sprites and particles share the page texture, so its blend mode
 * and colour are changed for the particles and put back before the frame ends.
 */
#include "bench/sdl_renderer_layout.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/peer_scene.h"
#include "engine/render/font.h"

namespace bench {
namespace {
using namespace peer;

SDL_Texture* pageTexture(SDL_Renderer* renderer) {
  const std::vector<uint8_t> page = pagePixels();
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 128, 128);
  if (texture) SDL_UpdateTexture(texture, nullptr, page.data(), 128 * 4);
  return texture;
}

// The text rasterised once with the engine's own font reader, white with
// coverage as alpha.
SDL_Texture* labelTexture(SDL_Renderer* renderer, const engine::render::Font& font,
                          const std::string& text, float size, int* width, int* height) {
  const float ascent = font.ascent(size);
  *height = int(std::ceil(ascent + font.descent(size)));
  // The first pass adds up advances to size the texture; the second repeats them to place glyphs.
  // Each byte is looked up as one character, the cast keeping bytes above 127 from turning
  // negative. Empty text still gets a width of 1, since SDL refuses a texture of zero width.
  float pen = 0;
  for (char c : text) pen += font.glyphMetrics(font.glyphIndex(uint8_t(c)), size).advance;
  *width = std::max(1, int(std::ceil(pen)));
  std::vector<uint8_t> coverage(size_t(*width) * size_t(*height));
  pen = 0;
  for (char c : text) {
    const int glyph = font.glyphIndex(uint8_t(c));
    const engine::render::GlyphMetrics m = font.glyphMetrics(glyph, size);
    const int x0 = int(pen) + m.x0, y0 = int(ascent) + m.y0;
    const int w = m.x1 - m.x0, h = m.y1 - m.y0;
    // A glyph that would cross the bitmap's edge is left out whole, so rasterize never writes
    // outside coverage. An empty box, such as a space, only moves the pen.
    if (w > 0 && h > 0 && x0 >= 0 && y0 >= 0 && x0 + w <= *width && y0 + h <= *height) {
      font.rasterize(glyph, size, &coverage[size_t(y0) * size_t(*width) + size_t(x0)], w, h,
                     *width);
    }
    pen += m.advance;
  }
  // Everything starts at 255 and only each fourth byte, the alpha, is replaced by coverage.
  std::vector<uint8_t> rgba(coverage.size() * 4, 255);
  for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                           SDL_TEXTUREACCESS_STATIC, *width, *height);
  if (texture) {
    SDL_UpdateTexture(texture, nullptr, rgba.data(), *width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  return texture;
}
}  // namespace

struct SdlRendererLayout::State {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* page = nullptr;
  struct Label {
    SDL_Texture* texture;
    SDL_Rect at;
  };
  std::vector<Label> labels;
  Particles particles;
  void (*finish)() = nullptr;
  bool turning = false;
  int frames = 0;
  // Textures go before the renderer that owns them, and the renderer before its window. The null
  // checks matter when create() stopped halfway.
  ~State() {
    for (Label& l : labels) SDL_DestroyTexture(l.texture);
    if (page) SDL_DestroyTexture(page);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

SdlRendererLayout::SdlRendererLayout() : state_(std::make_unique<State>()) {}
SdlRendererLayout::~SdlRendererLayout() = default;

std::unique_ptr<SdlRendererLayout> SdlRendererLayout::create(const std::string& fontFile,
                                                             std::string* error) {
  std::unique_ptr<SdlRendererLayout> layout(new SdlRendererLayout());
  State& s = *layout->state_;
  // If the host program already started video, its driver stays and the offscreen hint is not set.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return *error = SDL_GetError(), nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  // Naming the driver turns SDL's batching off unless it is asked for too.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  s.window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!s.window) return *error = SDL_GetError(), nullptr;
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
  if (!s.renderer) return *error = SDL_GetError(), nullptr;
  // Looked up once the renderer has made its GL context; when null, frame() skips the wait.
  s.finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  s.page = pageTexture(s.renderer);
  if (!s.page) return *error = SDL_GetError(), nullptr;
  SDL_SetTextureBlendMode(s.page, SDL_BLENDMODE_BLEND);

  std::ifstream in(fontFile, std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string fontError;
  auto font = engine::render::Font::load(std::move(data), &fontError);
  if (!font) return *error = "font: " + fontError, nullptr;
  for (int i = 0; i < kLabels; ++i) {
    int w = 0, h = 0;
    SDL_Texture* t = labelTexture(s.renderer, *font, labelText(i), kLabelSize, &w, &h);
    if (!t) return *error = SDL_GetError(), nullptr;
    // Centres the label on its point in whole pixels: with x 200 and w 101, the left edge is 200 -
    // 50 = 150.
    s.labels.push_back({t, {int(labelX(i)) - w / 2, int(labelY(i)) - h / 2, w, h}});
  }
  return layout;
}

void SdlRendererLayout::setTurning(bool turning) { state_->turning = turning; }

std::string SdlRendererLayout::driverName() const {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(state_->renderer, &info);
  const char* batching = SDL_GetHint(SDL_HINT_RENDER_BATCHING);
  return std::string(info.name ? info.name : "?") +
         (batching && SDL_GetHintBoolean(SDL_HINT_RENDER_BATCHING, SDL_FALSE) ? ", batching on"
                                                                              : ", batching off");
}

void SdlRendererLayout::frame(float dt) {
  State& s = *state_;
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  ++s.frames;
  for (int i = 0; i < kSprites; ++i) {
    const SpritePlace at = spriteAt(i, s.frames, s.turning);
    // The page holds four 32-pixel cells per row: image 6 is column 2, row 1, so its source starts
    // at (64, 32).
    const SDL_Rect source{(at.image % 4) * 32, (at.image / 4) * 32, 32, 32};
    const SDL_FRect dest{at.x - at.side / 2, at.y - at.side / 2, at.side, at.side};
    SDL_RenderCopyExF(s.renderer, s.page, &source, &dest, double(at.angle), nullptr, SDL_FLIP_NONE);
  }
  for (const State::Label& label : s.labels) {
    SDL_RenderCopy(s.renderer, label.texture, nullptr, &label.at);
  }
  SDL_SetTextureBlendMode(s.page, SDL_BLENDMODE_ADD);
  const SDL_Rect dot{0, 0, 32, 32};
  s.particles.step(dt);
  for (const Particle& p : s.particles.all()) {
    const float f = Particles::spent(p), side = Particles::side(p);
    // At f = 0 the tint is 255, 204, 51 at full alpha; as f grows, green falls, blue rises and
    // alpha fades towards 0.
    SDL_SetTextureColorMod(s.page, 255, Uint8(255 * (0.8f - 0.4f * f)),
                           Uint8(255 * (0.2f + 0.2f * f)));
    SDL_SetTextureAlphaMod(s.page, Uint8(255 * (1 - f)));
    // Particle y grows upwards and SDL's downwards, so y is flipped: p.y = 0 is centred on the
    // bottom edge.
    const SDL_FRect dest{p.x - side / 2, float(kHeight) - p.y - side / 2, side, side};
    SDL_RenderCopyF(s.renderer, s.page, &dot, &dest);
  }
  // The next frame's sprites set none of these, so without the reset they would be drawn tinted,
  // faded and additive.
  SDL_SetTextureColorMod(s.page, 255, 255, 255);
  SDL_SetTextureAlphaMod(s.page, 255);
  SDL_SetTextureBlendMode(s.page, SDL_BLENDMODE_BLEND);
  SDL_RenderPresent(s.renderer);
  SDL_RenderFlush(s.renderer);
  if (s.finish) s.finish();
}

}  // namespace bench
