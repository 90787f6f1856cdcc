/*
 * Checks how particles are born, age and die, through particleCount(), isActive() and the vertices
 * that reach a RecordingDevice. Time moves only when a test calls update() or the director's
 * mainLoop(), so births and deaths can be worked out from rate and lifespan. Many cases build the
 * system from a definition made in code; the director and bad-file cases load one by file name,
 * which also covers the reporting of files that are absent or unusable.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "recording_device.h"
#include "render_test_support.h"

namespace engine::render {
namespace {

class ParticleSystemTest : public testing::RenderTest {
 protected:
  // Particles leave in all directions at 50 to 150 units a second and then fall, so different
  // random values soon show as different positions.
  static ParticleDefinition burst(int count, float life, float rate) {
    ParticleDefinition d;
    d.maxParticles = count;
    d.life = life;
    d.emissionRate = rate;
    d.speed = 100;
    d.speedVariance = 50;
    d.angleVariance = 180;
    d.gravityY = -200;
    d.startSize = 10;
    return d;
  }
  static void run(ParticleSystem& system, float seconds, float step = 1.0f / 60) {
    // Advances in whole steps, so the last one may pass the requested time: 0.1 s at the default
    // step is about 6 updates.
    for (float t = 0; t < seconds; t += step) system.update(step);
  }
  std::vector<Vertex> drawn(ParticleSystem& system) {
    testing::RecordingDevice device;
    Renderer renderer(device);
    renderer.beginFrame({1024, 768});
    system.visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    // Takes the last draw command alone, which suits a frame whose particles all go out in one
    // batch.
    return device.draws.empty() ? std::vector<Vertex>{} : device.draws.back().vertices;
  }
};

TEST_F(ParticleSystemTest, LiveParticlesNeverExceedThePool) {
  auto system = ParticleSystem::createWithDefinition(burst(25, 10, 1000));
  // 2 seconds at 1000 a second ask for about 2000 births, and a life of 10 seconds frees no slot
  // in that time, so the pool of 25 stays full.
  run(*system, 2);
  EXPECT_EQ(system->particleCount(), 25);
  const auto vertices = drawn(*system);
  EXPECT_EQ(vertices.size(), 25u * 4);
}

TEST_F(ParticleSystemTest, StoppingLetsLiveParticlesFinishAndRestartEmitsAgain) {
  auto system = ParticleSystem::createWithDefinition(burst(50, 0.5f, 100));
  run(*system, 0.3f);
  const int alive = system->particleCount();
  EXPECT_GT(alive, 0);
  system->stopSystem();
  EXPECT_FALSE(system->isActive());
  system->update(0.01f);
  // Some particles may reach the end of their life in this step, so the count may fall but must
  // not rise.
  EXPECT_LE(system->particleCount(), alive);
  EXPECT_GT(system->particleCount(), 0);
  // Longer than the 0.5 s life, so even the last particle born before the stop is gone.
  run(*system, 0.6f);
  EXPECT_EQ(system->particleCount(), 0);

  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  run(*system, 0.1f);
  EXPECT_GT(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, FiniteDurationEndsEmission) {
  ParticleDefinition d = burst(100, 0.2f, 200);
  d.duration = 0.5f;
  auto system = ParticleSystem::createWithDefinition(d);
  // Emission lasts 0.5 s: 0.4 s is inside it and 0.6 s past it. The final 0.3 s outlasts the 0.2 s
  // life of the last particle.
  run(*system, 0.4f);
  EXPECT_TRUE(system->isActive());
  run(*system, 0.2f);
  EXPECT_FALSE(system->isActive());
  run(*system, 0.3f);
  EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
  auto a = ParticleSystem::createWithDefinition(burst(40, 1, 80));
  auto b = ParticleSystem::createWithDefinition(burst(40, 1, 80));
  auto c = ParticleSystem::createWithDefinition(burst(40, 1, 80));
  // Seeded before the first update, so that every random value of the run follows from the seed.
  a->setSeed(7);
  b->setSeed(7);
  c->setSeed(8);
  run(*a, 0.5f);
  run(*b, 0.5f);
  run(*c, 0.5f);
  const auto va = drawn(*a), vb = drawn(*b), vc = drawn(*c);
  ASSERT_FALSE(va.empty());
  ASSERT_EQ(va.size(), vb.size());
  for (size_t i = 0; i < va.size(); ++i) {
    EXPECT_EQ(va[i].x, vb[i].x);
    EXPECT_EQ(va[i].y, vb[i].y);
  }
  // Births follow the rate and not the seed, so the counts agree; the check also makes the access
  // to vc[0] valid.
  ASSERT_EQ(va.size(), vc.size());
  EXPECT_NE(va[0].x, vc[0].x);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereEmitted) {
  ParticleDefinition d = burst(1, 10, 1000);
  d.speed = d.speedVariance = d.angleVariance = d.gravityY = 0;
  auto system = ParticleSystem::createWithDefinition(d);
  system->setPosition(100, 100);
  // 0.01 s at 1000 a second would allow 10 births, but the pool holds one, born at x 100.
  system->update(0.01f);
  system->setPosition(300, 100);  // the emitter moves on; its particle does not
  const auto v = drawn(*system);
  ASSERT_EQ(v.size(), 4u);
  // Vertices 0 and 2 are opposite corners of the quad, so their mean is its centre.
  EXPECT_NEAR((v[0].x + v[2].x) / 2, 100, 1e-3);
}

TEST_F(ParticleSystemTest, AdvancesWithTheDirectorAndPausesWithIt) {
  std::string body;
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"maxParticles", "500"},
           {"particleLifespan", "5"},
           {"emissionRate", "60"},
           {"duration", "-1"},
           {"emitterType", "0"},
           {"particleLifespanVariance", "0"},
           {"angle", "90"},
           {"angleVariance", "10"},
           {"speed", "50"},
           {"speedVariance", "0"},
           {"gravityx", "0"},
           {"gravityy", "-10"},
           {"startParticleSize", "8"},
           {"startParticleSizeVariance", "0"},
           {"finishParticleSize", "-1"},
           {"finishParticleSizeVariance", "0"},
           {"startColorRed", "1"},
           {"startColorGreen", "1"},
           {"startColorBlue", "1"},
           {"startColorAlpha", "1"},
           {"finishColorRed", "1"},
           {"finishColorGreen", "1"},
           {"finishColorBlue", "1"},
           {"finishColorAlpha", "0"},
           {"blendFuncSource", "770"},
           {"blendFuncDestination", "771"}}) {
    body += std::string("<key>") + key + "</key><real>" + value + "</real>";
  }
  assets.writeText("fire.plist", "<plist><dict>" + body +
                                     "<key>textureFileName</key><string>absent_dot.png</string>"
                                     "</dict></plist>");
  auto scene = Scene::create();
  ParticleSystem* system = scene->addChild(ParticleSystem::create("fire.plist"));
  Director& director = Director::instance();
  // The director takes over the scene here, and system remains a plain pointer to a node inside
  // it.
  director.runWithScene(std::move(scene));
  for (int i = 0; i < 31; ++i) director.mainLoop(1.0f / 60);
  const int afterHalfSecond = system->particleCount();
  // 60 a second over half a second makes 30, and with a life of 5 seconds none has died yet. The
  // margin of 2 leaves room for the frame at either end.
  EXPECT_NEAR(afterHalfSecond, 30, 2);
  director.pause();
  for (int i = 0; i < 30; ++i) director.mainLoop(1.0f / 60);
  EXPECT_EQ(system->particleCount(), afterHalfSecond);
  director.resume();
  for (int i = 0; i < 30; ++i) director.mainLoop(1.0f / 60);
  EXPECT_GT(system->particleCount(), afterHalfSecond);
  // Its missing texture was reported; the particles draw as plain squares.
  EXPECT_EQ(missing, std::vector<std::string>{"absent_dot.png"});
}

TEST_F(ParticleSystemTest, BadDefinitionsAreReportedAndNeverEmit) {
  assets.writeText("broken.plist", "<plist><dict><key>maxParticles</key>");
  assets.writeText("nokeys.plist", "<plist><dict></dict></plist>");
  for (const char* file : {"absent.plist", "broken.plist", "nokeys.plist"}) {
    auto system = ParticleSystem::create(file);
    run(*system, 1);
    EXPECT_FALSE(system->isActive()) << file;
    EXPECT_EQ(system->particleCount(), 0) << file;
    // A reset normally starts emission again; without a usable definition it must leave the system
    // inactive.
    system->resetSystem();
    EXPECT_FALSE(system->isActive()) << file;
  }
  EXPECT_EQ(missing, (std::vector<std::string>{"absent.plist", "broken.plist", "nokeys.plist"}));
}

}  // namespace
}  // namespace engine::render
