// Feeds arbitrary bytes to the atlas index reader. An accepted index must
// hold only entries with a name, a page and a non-empty rectangle.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/atlas_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::render::AtlasIndex index;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!engine::render::parseAtlasIndex(text, index, &error)) {
    if (error.empty() || !index.entries.empty()) std::abort();
    return 0;
  }
  for (const auto& [name, entry] : index.entries) {
    if (name.empty() || entry.page.empty() || entry.width <= 0 || entry.height <= 0) std::abort();
  }
  return 0;
}
