/*
 * Checks the way from plist text to a ParticleDefinition in its two stages. parsePlist turns the
 * text into a flat set of strings by key, and readParticleDefinition converts those strings,
 * clamps some, refuses bad ones and picks the blend mode. The definition tests bypass the parser:
 * they start from complete(), which is accepted as it stands, and change a few entries, so a
 * different outcome comes from that change. An error goes with a false result, a warning with a
 * definition that can still be used.
 */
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
  // Values stay text whatever their element: a real gives 50, true gives the word, and an empty
  // string element gives an empty entry rather than none. Text is trimmed and its entities are
  // decoded. A nested dict or array is dropped together with its key, and the comparison of the
  // whole set would show a leaked inner value.
  const PlistValues expected = {
      {"maxParticles", "50"}, {"name", "a & b"}, {"flag", "true"}, {"count", "-3"}, {"empty", ""}};
  EXPECT_EQ(values, expected);
}

TEST(Plist, RejectsTextsWithoutADictionary) {
  // A complete dict is not enough: under a root other than plist it is refused as well.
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

// Every required key, with plain values.
PlistValues complete() {
  PlistValues v;
  // Zero will do for the numeric keys; the entries set below need other values. 10 particles that
  // live 2 seconds also give the 5 a second that the emission rate test expects.
  for (std::string_view key : requiredParticleKeys()) v[std::string(key)] = "0";
  v["maxParticles"] = "10";
  v["particleLifespan"] = "2";
  v["blendFuncSource"] = "770";
  v["blendFuncDestination"] = "771";
  v["textureFileName"] = "whitedot.png";
  return v;
}

TEST(ParticleDefinition, ReadsKeysAndClampsToBounds) {
  PlistValues values = complete();
  // Exponents are accepted, and the count is then cut down to the upper bound.
  values["maxParticles"] = "1e9";
  values["particleLifespanVariance"] = "0.25";
  values["duration"] = "-1";
  values["speed"] = "120";
  values["angle"] = "45";
  values["gravityy"] = "-300";
  // Negative values are treated key by key: a start size of -5 becomes 0, while a finish size of
  // -1 and a duration of -1 come through unchanged.
  values["startParticleSize"] = "-5";
  values["finishParticleSize"] = "-1";
  values["startColorRed"] = "2";
  values["startColorAlpha"] = "0.5";
  values["sourcePositionx"] = "12";
  values["positionType"] = "2";
  values["blendFuncDestination"] = "1";
  ParticleDefinition d;
  std::string warning;
  ASSERT_TRUE(readParticleDefinition(values, d, nullptr, &warning));
  EXPECT_TRUE(warning.empty());
  EXPECT_EQ(d.maxParticles, ParticleDefinition::kMaxParticles);
  EXPECT_EQ(d.lifeVariance, 0.25f);
  EXPECT_EQ(d.duration, -1.0f);
  EXPECT_EQ(d.speed, 120.0f);
  EXPECT_EQ(d.angle, 45.0f);
  EXPECT_EQ(d.gravityY, -300.0f);
  EXPECT_EQ(d.startSize, 0.0f);
  EXPECT_EQ(d.endSize, -1.0f);      // keeps the start size
  EXPECT_EQ(d.startColor.r, 2.0f);  // clamped when a particle is born
  EXPECT_EQ(d.startColor.a, 0.5f);
  EXPECT_EQ(d.sourceX, 12.0f);
  EXPECT_EQ(d.positioning, ParticleDefinition::Positioning::kGrouped);
  EXPECT_EQ(d.textureFile, "whitedot.png");
  // Source alpha becomes one for premultiplied colours: additive here.
  EXPECT_EQ(d.blend, BlendMode::additive());
}

TEST(ParticleDefinition, RefusesIncompleteOrMalformedDefinitions) {
  // A number must be finite and use up its whole string: 12px fails on its tail, and inf and nan
  // are refused although they are readable as floats.
  const struct {
    const char* name;
    const char* key;
    const char* value;  // null: the key is removed
  } cases[] = {
      {"no maximum", "maxParticles", nullptr},
      {"no duration", "duration", nullptr},
      {"no texture", "textureFileName", nullptr},
      {"no finish colour", "finishColorAlpha", nullptr},
      {"no blend", "blendFuncDestination", nullptr},
      {"radial emitter", "emitterType", "1"},
      {"not a number", "speed", "fast"},
      {"trailing junk", "speed", "12px"},
      {"infinite", "gravityy", "inf"},
      {"nan", "particleLifespan", "nan"},
  };
  for (const auto& c : cases) {
    PlistValues values = complete();
    if (c.value) {
      values[c.key] = c.value;
    } else {
      values.erase(c.key);
    }
    ParticleDefinition d;
    std::string error;
    EXPECT_FALSE(readParticleDefinition(values, d, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(ParticleDefinition, UnknownBlendFactorsBlendNormallyWithAWarning) {
  PlistValues values = complete();
  values["blendFuncSource"] = "12345";
  ParticleDefinition d;
  std::string warning;
  // Unlike a missing blend key, an unknown factor does not stop the reading; the warning is the
  // one sign that the blend mode was replaced.
  ASSERT_TRUE(readParticleDefinition(values, d, nullptr, &warning));
  EXPECT_EQ(d.blend, BlendMode::premultiplied());
  EXPECT_FALSE(warning.empty());
}

TEST(ParticleDefinition, EmissionRateFallsBackToCountOverLife) {
  // Without a rate the whole pool is spread over one lifespan: 10 / 2 = 5 a second. A lifespan of
  // 0 gives a rate of 0 instead of a division by zero.
  const struct {
    const char* name;
    const char* rate;  // null: no emissionRate key
    const char* life;
    float expected;
  } cases[] = {
      {"explicit rate", "4", "2", 4},
      {"count over life", nullptr, "2", 5},
      {"no life", nullptr, "0", 0},
  };
  for (const auto& c : cases) {
    PlistValues values = complete();
    if (c.rate) values["emissionRate"] = c.rate;
    values["particleLifespan"] = c.life;
    ParticleDefinition d;
    ASSERT_TRUE(readParticleDefinition(values, d, nullptr)) << c.name;
    EXPECT_FLOAT_EQ(d.rate(), c.expected) << c.name;
  }
}

TEST(ParticleDefinition, BlendFactorsFromGlEnums) {
  // The result for 0x302, source alpha, depends on the side. As a source factor it becomes one,
  // because premultiplied colours already contain their alpha; as a destination factor it stays
  // source alpha.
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
    // For an unknown enum the false result is what counts, so the factor given in those rows is
    // not compared.
    if (c.known) {
      EXPECT_EQ(factor, c.factor) << c.gl;
    }
  }
}

}  // namespace
}  // namespace engine::render
