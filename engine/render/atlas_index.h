// Reads the atlas index the asset build writes (atlas/index.tsv): a header
// line "name\tpage\tx\ty\tw\th", then one line per image with its name, the
// page PNG path relative to the assets folder and its pixel rectangle
// (origin at the page's top-left). The file is untrusted: malformed lines
// are skipped and counted; a wrong header rejects the whole file.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine::render {

struct AtlasEntry {
  std::string page;
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const AtlasEntry&) const = default;
};

struct AtlasIndex {
  std::map<std::string, AtlasEntry, std::less<>> entries;
  int skippedLines = 0;
};

// False (and `error` set) when the header is not the expected one.
bool parseAtlasIndex(std::string_view text, AtlasIndex& index, std::string* error);

}  // namespace engine::render
