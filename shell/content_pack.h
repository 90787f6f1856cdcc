// The content pack the game plays: one language's letters, picture words,
// spoken clips and texts, read from the pack's run-time table
// ("packs/<tag>.tsv", made by the asset build) and the list of packs
// ("packs/index.tsv", the first the default). Every file name of a letter's
// content comes from here.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/letter_rules.h"

namespace content {

struct ObjectContent {
  std::string word;
  std::string picture;  // image file
  std::string clip;     // the spoken word's sound file
};

struct LetterContent {
  std::string capital;
  std::string small;
  std::string nameClip;  // the spoken letter name's sound file
  std::array<ObjectContent, shell::letters::kObjectsPerLetter> objects;
};

struct PackEntry {
  std::string tag;   // "en-US"
  std::string name;  // shown on the language switch, in its own language
};

class Pack {
 public:
  // The default pack's file names without its table (no texts).
  Pack();

  // Parses a run-time table; false with `error` set when it is not whole.
  bool parse(std::string_view tag, std::string_view table, std::string& error);

  const std::string& tag() const { return tag_; }
  const std::string& name() const { return name_; }
  const std::string& sheets() const { return sheets_; }  // the practice sheets' folder
  // Letter 1..kCount; object 1..kObjectsPerLetter. Out of range: letter 1 / object 1.
  const LetterContent& letter(int letter) const;
  const ObjectContent& object(int letter, int object) const;
  // The text under `key`, each "{}" in turn replaced by the next of
  // `values`; the key itself when the pack has no such text.
  std::string text(std::string_view key, std::initializer_list<std::string_view> values = {}) const;

 private:
  std::string tag_;
  std::string name_;
  std::string sheets_ = "sheets";
  std::array<LetterContent, shell::letters::kCount> letters_;
  std::map<std::string, std::string, std::less<>> texts_;
};

inline constexpr std::string_view kIndexFile = "packs/index.tsv";
std::string tableFile(std::string_view tag);  // "packs/<tag>.tsv"

// The packs the assets hold, from the index; empty when it cannot be read.
std::vector<PackEntry> knownPacks();
// The packs an index lists (rows "tag<TAB>name"; other rows are skipped).
std::vector<PackEntry> parseIndex(std::string_view text);
// The tags, space-separated (for messages).
std::string tagList(const std::vector<PackEntry>& packs);
bool isListed(const std::vector<PackEntry>& packs, std::string_view tag);

// The pack for a reader of `preferred` languages (BCP 47 tags, the most
// wanted first, as a browser gives them): for each in turn, the pack with
// that tag (any letter case), else the first pack of its language ("it"
// and "it-CH" find "it-IT"). Empty when none matches.
std::string matchLanguage(const std::vector<PackEntry>& packs,
                          const std::vector<std::string>& preferred);

// Makes the pack with this tag the one played. A pack that is not known or
// whose table cannot be read is reported (log line and missing-file report)
// and the default is played instead. Returns the tag played.
std::string choose(std::string_view tag);
const Pack& current();

// The settings store's record of the chosen language: the tag's letters
// packed into one integer ("en-US" -> 'e' 'n' 'U' 'S'), 0 for none.
inline constexpr std::string_view kLanguageKey = "language";
int encodeTag(std::string_view tag);
std::string decodeTag(int value);

}  // namespace content
