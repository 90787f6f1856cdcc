// The render bench's SFML peer: the bench layout (peer_scene.h) drawn by
// SFML's graphics module into a render texture of the window's size, as an
// SFML program draws many sprites: one vertex array for the sprites (made
// once when they stand still, every frame when they turn), the labels as
// sf::Text, the particles in a second, additive vertex array. A program of
// its own, since SFML makes its GL context through the X display.
//
// usage: sfml_render_peer FONT still|turning [PNG]
// (PNG: the first frame is also written there, to look at.)
// Each byte read from standard input asks for a frame, drawn and waited for
// (glFinish); the answer on standard output is two doubles: the frame's
// wall-clock and process CPU seconds. Ends at the end of its input.
#include <sys/resource.h>
#include <unistd.h>
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/peer_scene.h"

namespace {
using namespace bench::peer;

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void placeSprites(sf::VertexArray& sprites, int frame, bool turning) {
  for (int i = 0; i < kSprites; ++i) {
    const SpritePlace at = spriteAt(i, frame, turning);
    sf::Transform t;
    t.translate(at.x, at.y).rotate(at.angle);
    const float h = at.side / 2;
    const float u = float(at.image % 4) * 32, v = float(at.image / 4) * 32;
    const sf::Vector2f corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    const sf::Vector2f texels[4] = {{u, v}, {u + 32, v}, {u + 32, v + 32}, {u, v + 32}};
    for (int k = 0; k < 4; ++k) {
      sprites[size_t(i * 4 + k)] = sf::Vertex(t.transformPoint(corners[k]), texels[k]);
    }
  }
}

void placeParticles(sf::VertexArray& dots, const Particles& particles) {
  size_t n = 0;
  for (const Particle& p : particles.all()) {
    const float f = Particles::spent(p), h = Particles::side(p) / 2;
    const float x = p.x, y = float(kHeight) - p.y;
    const sf::Color color(255, sf::Uint8(255 * (0.8f - 0.4f * f)),
                          sf::Uint8(255 * (0.2f + 0.2f * f)), sf::Uint8(255 * (1 - f)));
    dots[n++] = sf::Vertex({x - h, y - h}, color, {0, 0});
    dots[n++] = sf::Vertex({x + h, y - h}, color, {32, 0});
    dots[n++] = sf::Vertex({x + h, y + h}, color, {32, 32});
    dots[n++] = sf::Vertex({x - h, y + h}, color, {0, 32});
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: sfml_render_peer FONT still|turning [PNG]\n");
    return 2;
  }
  const bool turning = std::strcmp(argv[2], "turning") == 0;
  sf::RenderTexture target;
  if (!target.create(kWidth, kHeight)) {
    std::fprintf(stderr, "sfml_render_peer: no render texture\n");
    return 1;
  }
  sf::Image pageImage;
  pageImage.create(128, 128, pagePixels().data());
  sf::Texture page;
  sf::Font font;
  if (!page.loadFromImage(pageImage) || !font.loadFromFile(argv[1])) return 1;
  std::vector<sf::Text> labels;
  for (int i = 0; i < kLabels; ++i) {
    sf::Text text(labelText(i), font, unsigned(kLabelSize));
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setOrigin(bounds.left + bounds.width / 2, bounds.top + bounds.height / 2);
    text.setPosition(labelX(i), labelY(i));
    labels.push_back(text);
  }
  sf::VertexArray sprites(sf::Quads, size_t(kSprites) * 4);
  sf::VertexArray dots(sf::Quads, size_t(2 * kParticles) * 4);
  placeSprites(sprites, 0, false);
  Particles particles;
  const sf::RenderStates spriteStates(&page);
  const sf::RenderStates dotStates(sf::BlendAdd, sf::Transform::Identity, &page, nullptr);

  char asked = 0;
  for (int frame = 1; ::read(0, &asked, 1) == 1; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuAtStart = cpuSeconds();
    if (turning) placeSprites(sprites, frame, true);
    particles.step(1.0f / 60);
    placeParticles(dots, particles);
    target.clear(sf::Color::Black);
    target.draw(sprites, spriteStates);
    for (const sf::Text& label : labels) target.draw(label);
    target.draw(dots, dotStates);
    target.display();
    glFinish();
    if (frame == 1 && argc == 4) target.getTexture().copyToImage().saveToFile(argv[3]);
    const double times[2] = {
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
        cpuSeconds() - cpuAtStart};
    if (::write(1, times, sizeof times) != ssize_t(sizeof times)) return 1;
  }
  return 0;
}
