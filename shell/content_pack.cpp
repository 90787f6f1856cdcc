/*
 * Turns tab-separated tables into packs and keeps the one being played in a single static object.
 * The path runs from the index through the choice of a tag to parsing its table, and a parsed pack
 * replaces the played one only when it is whole. If the wanted table fails, the first listed pack
 * is tried, then the built-in file names serve. References got from the played pack see its
 * contents replaced by the next choice, so copy what must last.
 */
#include "shell/content_pack.h"

#include <charconv>
#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/file_contents.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace content {
namespace {

using shell::letters::kCount;
using shell::letters::kObjectsPerLetter;

// A pattern with a single %d leaves `second` unused. Names are cut at 63 characters.
std::string formatted(const char* pattern, int first, int second = 0) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, first, second);
  return name;
}

// The cells are views into the caller's text, which must outlive them. There is always at least
// one cell, even for an empty line, so callers may read cells[0] unchecked; "a,,b" split at commas
// gives three, the middle one empty.
std::vector<std::string_view> split(std::string_view line, char separator) {
  std::vector<std::string_view> cells;
  for (;;) {
    const auto at = line.find(separator);
    cells.push_back(line.substr(0, at));
    if (at == std::string_view::npos) return cells;
    line.remove_prefix(at + 1);
  }
}

// The whole cell must be the number: "7x" fails because parsing stops before the end. `value` may
// have been written even when the range check then fails.
bool number(std::string_view text, int min, int max, int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= min && value <= max;
}

// A file name from a table: relative, inside the assets, no empty part.
bool plainFileName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (std::string_view part : split(name, '/')) {
    // "a//b.png" and a trailing "/" both produce an empty part and are refused, as is any step
    // through "..".
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

std::string assetText(std::string_view name) {
  engine::AssetLocator& assets = engine::Director::instance().assets();
  return engine::fileText(assets.pathToRead(name));
}

// Empty text is the only sign of failure, so an empty file counts as a missing one.
std::string readTable(std::string_view name, std::string& error) {
  std::string text = assetText(name);
  if (text.empty()) error = "missing or empty";
  return text;
}

// Built on first use, so a pack with the default file names is there even before one is chosen.
Pack& played() {
  static Pack pack;
  return pack;
}

}  // namespace

Pack::Pack() {
  for (int n = 1; n <= kCount; ++n) {
    LetterContent& letter = letters_[n - 1];
    // Without a table the letter's number stands in for both forms: letter 3 reads "3".
    letter.capital = letter.small = std::to_string(n);
    letter.nameClip = formatted("p2_alphabate_%d.mp3", n);
    for (int k = 1; k <= kObjectsPerLetter; ++k) {
      letter.objects[k - 1] = {"", formatted("p2_alpha_obj_%d_%d.png", n, k),
                               formatted("vocal_alpha_%d_%d.mp3", n, k)};
    }
  }
}

// Rows fill a local pack that is moved into this one only at the end, so a failed parse leaves
// this pack as it was.
bool Pack::parse(std::string_view tag, std::string_view table, std::string& error) {
  Pack read;
  read.tag_ = tag;
  // Four slots a letter: slot 0 for its letter row, 1 to 3 for its words. Word 3 of letter 2 is
  // slot 1 * 4 + 3 = 7.
  std::array<bool, kCount*(kObjectsPerLetter + 1)> seen{};
  int lineNumber = 0;
  for (std::string_view line : split(table, '\n')) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> cells = split(line, '\t');
    const std::string_view kind = cells[0];
    int n = 0, k = 0;
    const auto bad = [&](const char* why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    // Neither row is required: without "sheets" the default folder stays. Other keys are accepted
    // and ignored.
    if (kind == "pack" && cells.size() == 3) {
      if (cells[1] == "name") read.name_ = cells[2];
      if (cells[1] == "sheets") {
        if (!plainFileName(cells[2])) return bad("bad folder name");
        read.sheets_ = cells[2];
      }
    } else if (kind == "letter" && cells.size() == 5) {
      if (!number(cells[1], 1, kCount, n)) return bad("letter number out of range");
      if (cells[2].empty() || cells[3].empty()) return bad("a letter without its forms");
      if (!plainFileName(cells[4])) return bad("bad file name");
      read.letters_[n - 1].capital = cells[2];
      read.letters_[n - 1].small = cells[3];
      read.letters_[n - 1].nameClip = cells[4];
      seen[(n - 1) * (kObjectsPerLetter + 1)] = true;
    } else if (kind == "word" && cells.size() == 6) {
      if (!number(cells[1], 1, kCount, n) || !number(cells[2], 1, kObjectsPerLetter, k)) {
        return bad("word number out of range");
      }
      if (!plainFileName(cells[4]) || !plainFileName(cells[5])) return bad("bad file name");
      read.letters_[n - 1].objects[k - 1] = {std::string(cells[3]), std::string(cells[4]),
                                             std::string(cells[5])};
      seen[(n - 1) * (kObjectsPerLetter + 1) + k] = true;
    } else if (kind == "text" && cells.size() == 3) {
      read.texts_[std::string(cells[1])] = cells[2];
    } else {
      // A known kind with the wrong number of cells ends here too.
      return bad("not a row of a content table");
    }
  }
  // Only gaps fail. A repeated row passes, the later one winning, and absent texts are not
  // noticed.
  for (bool found : seen) {
    if (!found) {
      error = "a letter or word is missing";
      return false;
    }
  }
  *this = std::move(read);
  return true;
}

const LetterContent& Pack::letter(int letter) const {
  return letters_[letter >= 1 && letter <= kCount ? letter - 1 : 0];
}

const ObjectContent& Pack::object(int letter, int object) const {
  return this->letter(letter).objects[object >= 1 && object <= kObjectsPerLetter ? object - 1 : 0];
}

// The search resumes after each inserted value, so a "{}" inside a value is not filled by the next
// one. Surplus values are dropped and surplus "{}" stay in the text.
std::string Pack::text(std::string_view key, std::initializer_list<std::string_view> values) const {
  const auto found = texts_.find(key);
  std::string text = found == texts_.end() ? std::string(key) : found->second;
  size_t from = 0;
  for (std::string_view value : values) {
    const auto at = text.find("{}", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    from = at + value.size();
  }
  return text;
}

std::string tableFile(std::string_view tag) { return "packs/" + std::string(tag) + ".tsv"; }

std::vector<PackEntry> knownPacks() { return parseIndex(assetText(kIndexFile)); }

std::vector<PackEntry> parseIndex(std::string_view text) {
  std::vector<PackEntry> packs;
  for (std::string_view line : split(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> cells = split(line, '\t');
    // A tag that cannot be encoded for the settings store is not listed. Blank lines split into
    // one cell and drop out here.
    if (cells.size() == 2 && encodeTag(cells[0]) != 0 && !cells[1].empty()) {
      packs.push_back({std::string(cells[0]), std::string(cells[1])});
    }
  }
  return packs;
}

std::string tagList(const std::vector<PackEntry>& packs) {
  std::string tags;
  for (const PackEntry& pack : packs) tags += (tags.empty() ? "" : " ") + pack.tag;
  return tags;
}

bool isListed(const std::vector<PackEntry>& packs, std::string_view tag) {
  for (const PackEntry& pack : packs) {
    if (pack.tag == tag) return true;
  }
  return false;
}

// Both passes run for one preference before the next is looked at, so an earlier language beats a
// later exact tag: with packs en-US and it-IT, the preferences it-CH, en-US give it-IT.
std::string matchLanguage(const std::vector<PackEntry>& packs,
                          const std::vector<std::string>& preferred) {
  const auto lower = [](std::string_view text) {
    std::string out(text);
    // Only A to Z are changed, so the result does not depend on the locale.
    for (char& c : out) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
  };
  const auto primary = [&](std::string_view tag) { return lower(tag.substr(0, tag.find('-'))); };
  for (const std::string& wanted : preferred) {
    for (const PackEntry& pack : packs) {
      if (lower(pack.tag) == lower(wanted)) return pack.tag;
    }
    for (const PackEntry& pack : packs) {
      if (!wanted.empty() && primary(pack.tag) == primary(wanted)) return pack.tag;
    }
  }
  return {};
}

// The returned tag can differ from the one asked for, so callers should keep the result. An empty
// result means no table could be used and the built-in names are played.
std::string choose(std::string_view tag) {
  const std::vector<PackEntry> packs = knownPacks();
  engine::AssetLocator& assets = engine::Director::instance().assets();
  if (packs.empty()) {
    assets.reportMissing(kIndexFile);
    played() = Pack();
    return {};
  }
  std::string wanted(tag);
  if (!isListed(packs, wanted)) {
    if (!wanted.empty()) {
      engine::logWarning("language %s: no such pack, playing %s", wanted.c_str(),
                         packs.front().tag.c_str());
    }
    wanted = packs.front().tag;
  }
  // The system UI hears of a choice only after its table has parsed and the pack is in place.
  for (const std::string& candidate : {wanted, packs.front().tag}) {
    std::string error;
    const std::string table = readTable(tableFile(candidate), error);
    Pack pack;
    if (error.empty() && pack.parse(candidate, table, error)) {
      played() = std::move(pack);
      engine::runtime::systemUi().contentChosen(candidate);
      return candidate;
    }
    assets.reportMissing(tableFile(candidate), error);
  }
  played() = Pack();
  return {};
}

const Pack& current() { return played(); }

// Accepts exactly two small letters, a hyphen and two capitals. "en-US" becomes 0x656E5553; letter
// codes stay below 0x80, so the result is positive and 0 is free to mean none.
int encodeTag(std::string_view tag) {
  const auto letter = [](char c, bool upper) {
    return upper ? (c >= 'A' && c <= 'Z') : (c >= 'a' && c <= 'z');
  };
  if (tag.size() != 5 || tag[2] != '-' || !letter(tag[0], false) || !letter(tag[1], false) ||
      !letter(tag[3], true) || !letter(tag[4], true)) {
    return 0;
  }
  return tag[0] << 24 | tag[1] << 16 | tag[3] << 8 | tag[4];
}

std::string decodeTag(int value) {
  const std::string tag{char(value >> 24 & 0xff), char(value >> 16 & 0xff), '-',
                        char(value >> 8 & 0xff), char(value & 0xff)};
  // Encoding the tag again rejects stored integers whose bytes are not letters in the right case.
  // Zero needs its own test, because its invalid tag also encodes to 0.
  return encodeTag(tag) == value && value != 0 ? tag : std::string();
}

}  // namespace content
