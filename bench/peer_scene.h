// The bench layout as the peers draw it by hand (sdl_renderer_layout.cpp,
// sfml_render_peer.cpp): where each of the 2,000 sprites stands and how it
// turns, the labels' places and the particles, moved on the CPU as the
// engine's particle systems move theirs. Window coordinates: y down from the
// top.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace bench::peer {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSprites = 2000, kImages = 16, kParticles = 200, kLabels = 5;
constexpr int kTurnPerFrame = 2;  // degrees
constexpr float kLabelSize = 32;

// The 128 x 128 page of 16 images of 32 x 32, RGBA, first row first.
inline std::vector<uint8_t> pagePixels() {
  std::vector<uint8_t> page(128 * 128 * 4);
  for (size_t i = 0; i < page.size(); i += 4) {
    const size_t pixel = i / 4;
    page[i] = uint8_t(pixel * 7), page[i + 1] = uint8_t(pixel / 128 * 2), page[i + 2] = 200;
    page[i + 3] = 255;
  }
  return page;
}

struct SpritePlace {
  int image;                // its cell: x (image % 4) * 32, y (image / 4) * 32
  float x, y, side, angle;  // centre, side in pixels, degrees clockwise
};

// Sprite i at `frame` (turning: kTurnPerFrame more degrees every frame).
inline SpritePlace spriteAt(int i, int frame, bool turning) {
  const float scale = 0.5f + float(i % 3) * 0.25f;
  return {i % kImages, float(i % 50) * 20, float(kHeight) - float(i / 50) * 19, 32 * scale,
          float(i % 360 + (turning ? kTurnPerFrame * frame : 0))};
}

inline std::string labelText(int i) { return "Label number " + std::to_string(i); }
// The label's centre.
inline float labelX(int) { return 512; }
inline float labelY(int i) { return float(kHeight) - (100 + float(i) * 120); }

struct Particle {
  float x, y, vx, vy, life, age;
};

// Two systems of kParticles additive particles, as the bench's definition
// has them: a second of life (give or take 0.2), 80 units a second (give or
// take 20) in any direction, falling at 50, from 20 to 4 units across,
// from (1, 0.8, 0.2, 1) to (1, 0.4, 0.4, 0).
class Particles {
 public:
  Particles() : all_(2 * kParticles) {
    for (size_t i = 0; i < all_.size(); ++i) {
      respawn(all_[i], int(i / kParticles));
      all_[i].age = all_[i].life * float(i % kParticles) / kParticles;
    }
  }
  void step(float dt) {
    for (size_t i = 0; i < all_.size(); ++i) {
      Particle& p = all_[i];
      p.age += dt;
      if (p.age >= p.life) respawn(p, int(i / kParticles));
      p.vy -= 50 * dt;
      p.x += p.vx * dt;
      p.y += p.vy * dt;
    }
  }
  const std::vector<Particle>& all() const { return all_; }
  // Life spent, 0 to 1.
  static float spent(const Particle& p) { return p.age / p.life; }
  static float side(const Particle& p) { return 20 + (4 - 20) * spent(p); }

 private:
  void respawn(Particle& p, int system) {
    std::uniform_real_distribution<float> unit(0, 1);
    const float angle = float(M_PI) / 2 + (unit(random_) * 2 - 1) * float(M_PI);
    const float speed = 80 + (unit(random_) * 2 - 1) * 20;
    p = {300 + float(system) * 400,          400, std::cos(angle) * speed, std::sin(angle) * speed,
         1 + (unit(random_) * 2 - 1) * 0.2f, 0};
  }
  std::vector<Particle> all_;
  std::mt19937 random_{7};
};

}  // namespace bench::peer
