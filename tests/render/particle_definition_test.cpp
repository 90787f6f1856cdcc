#include "engine/render/particle_definition.h"

#include <gtest/gtest.h>

#include "engine/render/plist.h"

namespace engine::render {
namespace {

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x\">\n"
         "<plist version=\"1.0\"><dict>" +
         body + "</dict></plist>";
}

TEST(Plist, ReadsTopLevelScalarsOnly) {
  PlistValues values;
  ASSERT_TRUE(parsePlist(plist("<key>maxParticles</key><real>50</real>"
                               "<!-- a comment <key>x</key> -->"
                               "<key>name</key><string> a &amp; b </string>"
                               "<key>nested</key><dict><key>inner</key><real>1</real></dict>"
                               "<key>list</key><array><real>1</real><dict/></array>"
                               "<key>flag</key><true/>"
                               "<key>count</key><integer>-3</integer>"
                               "<key>empty</key><string/>"),
                         values, nullptr));
  const PlistValues expected = {
      {"maxParticles", "50"}, {"name", "a & b"}, {"flag", "true"}, {"count", "-3"}, {"empty", ""}};
  EXPECT_EQ(values, expected);
}

TEST(Plist, RejectsTextsWithoutADictionary) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not xml", "maxParticles = 5"},
      {"unterminated dict", "<plist><dict><key>a</key><real>1</real>"},
      {"unclosed tag", "<plist><dict><key"},
      {"other root", "<html><dict></dict></html>"},
      {"deep nesting", "<plist><dict><key>a</key>" + std::string(100, ' ') +
                           [] {
                             std::string s;
                             for (int i = 0; i < 40; ++i) s += "<array>";
                             return s;
                           }()},
  };
  for (const auto& c : cases) {
    PlistValues values;
    std::string error;
    EXPECT_FALSE(parsePlist(c.text, values, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(ParticleDefinition, ReadsKeysAndRepairsBadValues) {
  PlistValues values = {{"maxParticles", "1e9"},
                        {"particleLifespan", "nan"},
                        {"particleLifespanVariance", "0.25"},
                        {"duration", "-1"},
                        {"speed", "120"},
                        {"angle", "45"},
                        {"gravityy", "-300"},
                        {"startParticleSize", "-5"},
                        {"finishParticleSize", "8"},
                        {"startColorRed", "2"},
                        {"startColorAlpha", "0.5"},
                        {"emitterType", "1"},
                        {"textureFileName", "whitedot.png"},
                        {"blendFuncSource", "770"},
                        {"blendFuncDestination", "1"}};
  ParticleDefinition d;
  ASSERT_TRUE(readParticleDefinition(values, d, nullptr));
  EXPECT_EQ(d.maxParticles, ParticleDefinition::kMaxParticles);
  EXPECT_EQ(d.life, 1.0f);  // the default, for a non-number
  EXPECT_EQ(d.lifeVariance, 0.25f);
  EXPECT_EQ(d.duration, -1.0f);
  EXPECT_EQ(d.speed, 120.0f);
  EXPECT_EQ(d.angle, 45.0f);
  EXPECT_EQ(d.gravityY, -300.0f);
  EXPECT_EQ(d.startSize, 0.0f);
  EXPECT_EQ(d.endSize, 8.0f);
  EXPECT_EQ(d.startColor.r, 1.0f);
  EXPECT_EQ(d.startColor.a, 0.5f);
  EXPECT_EQ(d.emitter, ParticleDefinition::Emitter::kRadial);
  EXPECT_EQ(d.textureFile, "whitedot.png");
  // Source alpha becomes one for premultiplied colours: additive here.
  EXPECT_EQ(d.blend, BlendMode::additive());
}

TEST(ParticleDefinition, EmissionRateFallsBackToCountOverLife) {
  const struct {
    const char* name;
    PlistValues values;
    float rate;
  } cases[] = {
      {"explicit rate", {{"maxParticles", "10"}, {"emissionRate", "4"}}, 4},
      {"count over life", {{"maxParticles", "10"}, {"particleLifespan", "2"}}, 5},
      {"no life", {{"maxParticles", "10"}, {"particleLifespan", "0"}}, 0},
  };
  for (const auto& c : cases) {
    ParticleDefinition d;
    ASSERT_TRUE(readParticleDefinition(c.values, d, nullptr)) << c.name;
    EXPECT_FLOAT_EQ(d.rate(), c.rate) << c.name;
  }
  ParticleDefinition d;
  std::string error;
  EXPECT_FALSE(readParticleDefinition({{"speed", "1"}}, d, &error));
  EXPECT_FALSE(error.empty());
}

TEST(ParticleDefinition, BlendFactorsFromGlEnums) {
  const struct {
    long gl;
    bool source;
    bool known;
    BlendFactor factor;
  } cases[] = {
      {0, false, true, BlendFactor::kZero},
      {1, true, true, BlendFactor::kOne},
      {0x302, true, true, BlendFactor::kOne},
      {0x302, false, true, BlendFactor::kSrcAlpha},
      {0x303, false, true, BlendFactor::kOneMinusSrcAlpha},
      {0x306, true, true, BlendFactor::kDstColor},
      {0x308, true, false, BlendFactor::kOne},
      {-1, false, false, BlendFactor::kOne},
  };
  for (const auto& c : cases) {
    BlendFactor factor = BlendFactor::kOne;
    EXPECT_EQ(blendFactorFromGl(c.gl, c.source, factor), c.known) << c.gl;
    if (c.known) {
      EXPECT_EQ(factor, c.factor) << c.gl;
    }
  }
}

}  // namespace
}  // namespace engine::render
