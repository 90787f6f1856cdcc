/*
 * Turns the index text into a map from image name to page and pixel rectangle, in one pass over
 * the lines. parseAtlasIndex cuts off a line at a time and holds the first against the exact
 * header; parseEntry splits and checks the later ones, and only a line that passes whole reaches
 * the map.
 */
#include "engine/render/atlas_index.h"

#include <charconv>
#include <vector>

namespace engine::render {
namespace {
constexpr int kMaxCoordinate = 1 << 15;

// Empty fields are kept, so "a\t\tb" gives three and an empty line gives one. The views point into
// `line` and own nothing.
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool parseCoordinate(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Requiring ptr == end refuses trailing characters: "12px" stops at the p and fails.
  return ec == std::errc() && ptr == end && value >= 0 && value <= kMaxCoordinate;
}

// On false, `entry` may be half filled, so the caller must drop it.
bool parseEntry(std::string_view line, std::string& name, AtlasEntry& entry) {
  const auto fields = splitTabs(line);
  if (fields.size() != 6 || fields[0].empty() || fields[1].empty()) return false;
  if (!parseCoordinate(fields[2], entry.x) || !parseCoordinate(fields[3], entry.y) ||
      !parseCoordinate(fields[4], entry.width) || !parseCoordinate(fields[5], entry.height)) {
    return false;
  }
  if (entry.width == 0 || entry.height == 0) return false;
  name = std::string(fields[0]);
  entry.page = std::string(fields[1]);
  return true;
}
}  // namespace

bool parseAtlasIndex(std::string_view text, AtlasIndex& index, std::string* error) {
  index = {};
  bool header = true;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      if (line != "name\tpage\tx\ty\tw\th") {
        if (error) *error = "unexpected header";
        index = {};
        return false;
      }
      header = false;
      continue;
    }
    if (line.empty()) continue;
    std::string name;
    AtlasEntry entry;
    if (parseEntry(line, name, entry)) {
      // A repeated name replaces the earlier entry: the last good line wins.
      index.entries.insert_or_assign(std::move(name), std::move(entry));
    } else {
      ++index.skippedLines;
    }
  }
  // Still true only when the text was empty; a lone newline already fails as a wrong header.
  if (header) {
    if (error) *error = "empty file";
    return false;
  }
  return true;
}

}  // namespace engine::render
