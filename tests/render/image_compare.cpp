/*
 * Checks a rendered RGBA picture against a stored PNG and reports the outcome as text, empty for a
 * match. The buffer's size is checked first; then the picture either replaces the reference, in
 * update mode, or is compared with it pixel by pixel. Pictures of different dimensions are
 * reported without a pixel comparison, so they get no diff image.
 */
#include "image_compare.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/render/stb_image_impl.h"
#include "platform/desktop/png_writer.h"

namespace engine::render::testing {
namespace {
bool updating() {
  const char* flag = std::getenv("BRIGHTPATH_UPDATE_REFERENCES");
  return flag && std::string_view(flag) == "1";
}
}  // namespace

std::string compareWithReference(const std::string& name, int width, int height,
                                 const std::vector<uint8_t>& rgba, Tolerance tolerance) {
  const std::string reference = std::string(BRIGHTPATH_REFERENCE_DIR) + "/" + name + ".png";
  const std::filesystem::path output(BRIGHTPATH_OUTPUT_DIR);
  std::filesystem::create_directories(output);
  const std::string actualPath = (output / (name + ".actual.png")).string();
  // Checked before update mode, so an empty render can't replace a reference, and the pixel loop
  // can index rgba without running past its end.
  if (rgba.size() != size_t(width) * size_t(height) * 4) return "no picture was rendered";
  if (updating()) {
    if (!platform::desktop::writePng(reference, width, height, rgba))
      return "cannot write " + reference;
    return {};
  }
  int refW = 0, refH = 0, channels = 0;
  // Asking for 4 channels gives the reference the same layout as rgba, whatever the PNG holds.
  stbi_uc* ref = stbi_load(reference.c_str(), &refW, &refH, &channels, 4);
  if (!ref) {
    platform::desktop::writePng(actualPath, width, height, rgba);
    return "no reference " + reference + "; the picture is in " + actualPath;
  }
  std::string result;
  if (refW != width || refH != height) {
    result = "reference is " + std::to_string(refW) + "x" + std::to_string(refH);
  } else {
    std::vector<uint8_t> diff(rgba.size());
    size_t changed = 0;
    int worst = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
      int delta = 0;
      // Alpha is left out of the comparison.
      for (size_t c = 0; c < 3; ++c)
        delta = std::max(delta, std::abs(int(rgba[i + c]) - int(ref[i + c])));
      worst = std::max(worst, delta);
      if (delta > tolerance.channel) ++changed;
      // Changed pixels in red over a dimmed copy of the reference.
      const auto dim = uint8_t((ref[i] + ref[i + 1] + ref[i + 2]) / 12);
      diff[i] = delta > tolerance.channel ? 255 : dim;
      diff[i + 1] = diff[i + 2] = delta > tolerance.channel ? 0 : dim;
      diff[i + 3] = 255;
    }
    const double fraction = double(changed) / double(size_t(width) * size_t(height));
    // Reaching the limit exactly still passes: at 0.004, a 100 by 100 picture may have 40 changed
    // pixels, and 41 fail.
    if (fraction > tolerance.changedFraction) {
      const std::string diffPath = (output / (name + ".diff.png")).string();
      platform::desktop::writePng(diffPath, width, height, diff);
      result = std::to_string(changed) + " pixels differ (worst by " + std::to_string(worst) +
               "); see " + actualPath + " and " + diffPath;
    }
  }
  stbi_image_free(ref);
  if (!result.empty()) platform::desktop::writePng(actualPath, width, height, rgba);
  return result;
}

}  // namespace engine::render::testing
