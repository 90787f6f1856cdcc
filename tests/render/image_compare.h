// Compares a rendered picture with its reference PNG in tests/render/reference.
// A mismatch writes NAME.actual.png and NAME.diff.png into the test's output
// folder. BRIGHTPATH_UPDATE_REFERENCES=1 writes the picture as the new
// reference instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render::testing {

struct Tolerance {
  int channel = 24;                // per-channel difference that counts as a changed pixel
  double changedFraction = 0.004;  // share of changed pixels allowed
};

// Empty when the picture matches; otherwise what differs and where the
// pictures were written.
std::string compareWithReference(const std::string& name, int width, int height,
                                 const std::vector<uint8_t>& rgba, Tolerance tolerance = {});

}  // namespace engine::render::testing
