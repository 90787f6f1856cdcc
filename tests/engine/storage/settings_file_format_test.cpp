/*
 * Checks the text form of the settings file from both sides. The checksum function is compared
 * with fixed values first, since trailers depend on it. Formatted output is then compared byte for
 * byte and passed back to the parser as a string, and damaged variants must be refused. The table
 * of damaged files also looks for a word in the parser's error string, to see which check refused
 * the input.
 */
#include "engine/storage/settings_file_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "engine/storage/crc32.h"

namespace engine::storage {
namespace {

TEST(Crc32, MatchesReferenceValues) {
  struct Case {
    std::string_view bytes;
    std::uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xe8b7be43u},
      {"123456789", 0xcbf43926u},
      {"brightpath-settings 1\n", 0xa9556ec1u},
  };
  for (const Case& c : cases) EXPECT_EQ(crc32(c.bytes), c.crc) << c.bytes;
}

TEST(SettingsFileFormat, WritesTheDocumentedLayout) {
  // The records are given out of order on purpose: the output is sorted by key, and "levels11"
  // precedes "levels264" because '1' is less than '2' at the seventh character.
  const SettingsRecords records = {{"levels264", -4}, {"levels11", 1}};
  EXPECT_EQ(formatSettingsFile(records),
            "brightpath-settings 1\n"
            "levels11 1\n"
            "levels264 -4\n"
            "end 2 46307859\n");
  // With no records the checksum covers the header line alone, so it equals the last value in the
  // Crc32 table above.
  EXPECT_EQ(formatSettingsFile({}), "brightpath-settings 1\nend 0 a9556ec1\n");
}

TEST(SettingsFileFormat, ParsesWhatItWrites) {
  // The key "end" gives a record line that starts like the trailer, so the parser must not stop
  // there.
  const SettingsRecords cases[] = {
      {},
      {{"levels11", 1}},
      {{"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}, {"end", 7}},
      {{std::string(256, 'k'), 42}, {"!#$%&'()*+,-./:;<>?@[\\]^_`{|}~", -1}},
  };
  for (const SettingsRecords& records : cases) {
    std::string error;
    const auto parsed = parseSettingsFile(formatSettingsFile(records), error);
    ASSERT_TRUE(parsed.has_value()) << error;
    EXPECT_EQ(*parsed, records);
  }
}

// A file with the given header and record lines and a trailer that is correct
// for them, so that only the part under test is wrong.
std::string withTrailer(std::string_view headerAndRecords, std::size_t count) {
  // The checksum is taken before the trailer is appended, so it covers header and records but not
  // itself. The count is written as passed, which lets a caller state a wrong one under a correct
  // checksum.
  std::string file(headerAndRecords);
  char trailer[64];
  std::snprintf(trailer, sizeof trailer, "end %zu %08x\n", count,
                static_cast<unsigned>(crc32(file)));
  return file + trailer;
}

TEST(SettingsFileFormat, RejectsDamagedFiles) {
  const std::string good = formatSettingsFile({{"levels11", 1}, {"levels12", 2}});
  std::string flipped = good;
  // The offset 9 skips "levels12 " and lands on the value, turning 2 into 3. The line stays well
  // formed, so the checksum has to catch it.
  flipped[good.find("levels12 2") + 9] = '3';
  struct Case {
    const char* name;
    std::string bytes;
    std::string_view reason;
  };
  // The binary case passes its length, 16, because a plain literal would end at the first NUL,
  // after 8 bytes.
  const Case cases[] = {
      {"empty", "", "empty"},
      {"text garbage", "hello world\nthis is not it\n", "header"},
      {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "header"},
      {"wrong version", withTrailer("brightpath-settings 2\nlevels11 1\n", 1), "version 2"},
      {"unreadable version", withTrailer("brightpath-settings x\n", 0), "version"},
      {"header only", "brightpath-settings 1\n", "truncated"},
      {"no final line end", good.substr(0, good.size() - 1), "truncated"},
      {"cut inside a record", good.substr(0, good.find("levels12") + 4), "truncated"},
      {"bad checksum", flipped, "checksum"},
      {"upper-case checksum", "brightpath-settings 1\nend 0 A9556EC1\n", "trailer"},
      {"short checksum", "brightpath-settings 1\nend 0 a9556ec\n", "trailer"},
      {"count mismatch", withTrailer("brightpath-settings 1\nlevels11 1\n", 2), "count"},
      {"duplicate key", withTrailer("brightpath-settings 1\na 1\na 2\n", 2), "duplicate"},
      {"value too large", withTrailer("brightpath-settings 1\na 2147483648\n", 1), "value"},
      {"value too small", withTrailer("brightpath-settings 1\na -2147483649\n", 1), "value"},
      {"plus sign", withTrailer("brightpath-settings 1\na +1\n", 1), "value"},
      {"missing value", withTrailer("brightpath-settings 1\na\n", 1), "record"},
      {"two spaces", withTrailer("brightpath-settings 1\na  1\n", 1), "record"},
      {"empty record line", withTrailer("brightpath-settings 1\n\n", 1), "record"},
      {"key with '='", withTrailer("brightpath-settings 1\na=b 1\n", 1), "record"},
      {"CRLF line ends", withTrailer("brightpath-settings 1\r\na 1\r\n", 1), "version"},
      {"data after trailer", good + "levels13 3\n", "trailer"},
      {"too large", std::string(kMaxSettingsFileSize + 1, 'x'), "too large"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseSettingsFile(c.bytes, error).has_value()) << c.name;
    // Being refused is not enough: a case could fail for an unrelated reason and hide a missing
    // check.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(SettingsFileFormat, RejectsEveryCutAndEveryChangedByte) {
  const std::string good = formatSettingsFile({{"levels11", 1}, {"levels264", -4}, {"x", 10}});
  std::string error;
  // Starts at the empty string and stops one byte short of the whole file, which is valid.
  for (std::size_t length = 0; length < good.size(); ++length) {
    EXPECT_FALSE(parseSettingsFile(good.substr(0, length), error)) << "cut at " << length;
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (char replacement : {'0', '9', 'a', 'F', ' ', '\n', '\0', '\xff'}) {
      // Writing the same byte back would leave the file valid.
      if (good[at] == replacement) continue;
      std::string changed = good;
      changed[at] = replacement;
      // The unary plus promotes the char to int, so the message shows a number instead of a raw
      // control byte.
      EXPECT_FALSE(parseSettingsFile(changed, error)) << "byte " << at << " -> " << +replacement;
    }
  }
}

}  // namespace
}  // namespace engine::storage
