// The content pack's run-time table as the game reads it: a whole table
// gives every letter's forms, clips, pictures and texts; a table with a
// missing letter or word, a bad row or a file name that leaves the assets
// is refused whole; the language record survives the settings store.
#include "shell/content_pack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::letters::kCount;
using shell::letters::kObjectsPerLetter;

// A whole table whose letter n is "Ln"/"ln" with clip "n.mp3" and words
// "wn_k" with "n_k.png" / "n_k.mp3"; `extra` is appended.
std::string table(const std::string& extra = {}, int skipLetter = 0) {
  std::string text = "# made by a test\npack\tname\tTest\npack\tsheets\ttest/sheets\n";
  for (int n = 1; n <= kCount; ++n) {
    const std::string id = std::to_string(n);
    if (n != skipLetter) text += "letter\t" + id + "\tL" + id + "\tl" + id + "\t" + id + ".mp3\n";
    for (int k = 1; k <= kObjectsPerLetter; ++k) {
      const std::string ik = id + "_" + std::to_string(k);
      text += "word\t" + id + "\t" + std::to_string(k) + "\tw" + ik + "\t" + ik + ".png\t" + ik +
              ".mp3\n";
    }
  }
  text += "text\tgreeting\tHello {} and {}\r\n";
  return text + extra;
}

TEST(ContentPack, AWholeTableGivesEveryLetterItsContentAndTexts) {
  content::Pack pack;
  std::string error;
  ASSERT_TRUE(pack.parse("xx-YY", table(), error)) << error;
  EXPECT_EQ(pack.tag(), "xx-YY");
  EXPECT_EQ(pack.name(), "Test");
  EXPECT_EQ(pack.sheets(), "test/sheets");
  EXPECT_EQ(pack.letter(26).capital, "L26");
  EXPECT_EQ(pack.letter(26).small, "l26");
  EXPECT_EQ(pack.letter(1).nameClip, "1.mp3");
  EXPECT_EQ(pack.object(7, 3).word, "w7_3");
  EXPECT_EQ(pack.object(7, 3).picture, "7_3.png");
  EXPECT_EQ(pack.object(7, 3).clip, "7_3.mp3");
  // Out of range falls on the first letter and object, never outside.
  EXPECT_EQ(pack.letter(0).nameClip, "1.mp3");
  EXPECT_EQ(pack.object(27, 9).picture, "1_1.png");
  EXPECT_EQ(pack.text("greeting", {"A", "B"}), "Hello A and B");
  EXPECT_EQ(pack.text("greeting", {"{}"}), "Hello {} and {}");
  EXPECT_EQ(pack.text("greeting"), "Hello {} and {}");
  EXPECT_EQ(pack.text("no.such.text"), "no.such.text");
}

TEST(ContentPack, ABrokenTableIsRefusedWholeAndTheOldPackStays) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a letter missing", table({}, 5)},
      {"a file outside the assets", table("word\t1\t1\tx\t../../etc/passwd\t1.mp3\n")},
      {"an absolute file", table("letter\t1\tA\ta\t/tmp/a.mp3\n")},
      {"an empty path part", table("word\t2\t1\tx\tit-IT//a.png\t1.mp3\n")},
      {"a letter out of range", table("letter\t27\tA\ta\ta.mp3\n")},
      {"a word number out of range", table("word\t1\t4\tx\ta.png\ta.mp3\n")},
      {"a number with junk", table("letter\t1x\tA\ta\ta.mp3\n")},
      {"a letter without forms", table("letter\t3\t\t\ta.mp3\n")},
      {"an unknown row", table("picture\t1\ta.png\n")},
      {"a short row", table("word\t1\t1\tx\ta.png\n")},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    content::Pack pack;
    std::string error;
    EXPECT_FALSE(pack.parse("xx-YY", c.text, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // Still the built-in default names.
    EXPECT_EQ(pack.letter(2).nameClip, "p2_alphabate_2.mp3") << c.what;
    EXPECT_EQ(pack.object(2, 3).picture, "p2_alpha_obj_2_3.png") << c.what;
    EXPECT_EQ(pack.object(2, 3).clip, "vocal_alpha_2_3.mp3") << c.what;
  }
}

TEST(ContentPack, TheIndexListsWellFormedTagsOnly) {
  const auto packs = content::parseIndex(
      "en-US\tEnglish (US)\r\nit-IT\tItaliano\n../x\tEvil\nfr\tFrench\nde-DE\t\n\n");
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[1].tag, "it-IT");
  EXPECT_EQ(packs[1].name, "Italiano");
  EXPECT_EQ(content::tagList(packs), "en-US it-IT");
  EXPECT_TRUE(content::isListed(packs, "it-IT"));
  EXPECT_FALSE(content::isListed(packs, "fr"));
}

TEST(ContentPack, ABrowsersLanguagesFindTheirPackByTagThenByLanguage) {
  const auto packs = content::parseIndex("en-US\tUS\nen-GB\tUK\nit-IT\tIT\n");
  struct Case {
    std::vector<std::string> preferred;
    std::string pack;
  } cases[] = {
      {{"en-GB", "en-US"}, "en-GB"},
      {{"EN-gb"}, "en-GB"},
      {{"it"}, "it-IT"},
      {{"it-CH", "en-GB"}, "it-IT"},
      {{"en-AU"}, "en-US"},  // the first pack of the language
      {{"fr-FR", "de", "en-GB"}, "en-GB"},
      {{"fr-FR", "de"}, ""},
      {{"", "-"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(content::matchLanguage(packs, c.preferred), c.pack)
        << testing::PrintToString(c.preferred);
  }
  EXPECT_EQ(content::matchLanguage({}, {"en-US"}), "");
}

TEST(ContentPack, TheLanguageRecordRoundTripsAndRefusesOtherValues) {
  for (const char* tag : {"en-US", "en-GB", "it-IT", "zz-ZZ"}) {
    const int value = content::encodeTag(tag);
    EXPECT_GT(value, 0) << tag;
    EXPECT_EQ(content::decodeTag(value), tag);
  }
  EXPECT_NE(content::encodeTag("en-US"), content::encodeTag("en-GB"));
  for (const char* bad : {"", "en", "en-us", "EN-US", "en_US", "en-USA", "e1-US"}) {
    EXPECT_EQ(content::encodeTag(bad), 0) << bad;
  }
  for (int value : {0, 1, -1, 0x41424344, int(0x80000000)}) {
    EXPECT_EQ(content::decodeTag(value), "") << value;
  }
}

}  // namespace
