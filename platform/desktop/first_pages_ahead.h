// Decodes the atlas pages the asset build stores as QOI (the first frame's
// pictures, see qoi_decode.h) on a thread of its own, started while the
// window and the GL context come up; handOver(), once the runtime has
// started, offers them to the texture cache, which keeps those the first
// scene uses. A missing index or a bad page is only skipped here: the
// texture cache meets and reports it as it would without this.
// Thread safety: the thread touches nothing but `pages_` until it is joined,
// and the main thread reads `pages_` only after the join.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "engine/render/image_decode.h"

namespace platform::desktop {

class FirstPagesAhead {
 public:
  // Starts decoding the pages of the atlas index in `assetsRoot`.
  explicit FirstPagesAhead(std::string assetsRoot);
  ~FirstPagesAhead();
  FirstPagesAhead(const FirstPagesAhead&) = delete;
  FirstPagesAhead& operator=(const FirstPagesAhead&) = delete;

  // Main thread, once the runtime has started (its scene holds its images):
  // waits for the thread, then offers each page decoded to textureCache().
  // Once; later calls do nothing.
  void handOver();

 private:
  struct Page {
    std::string file;  // asset name, as the atlas index gives it
    engine::render::DecodedImage image;
  };
  static std::vector<Page> decode(const std::string& assetsRoot);

  std::vector<Page> pages_;
  std::thread thread_;
};

}  // namespace platform::desktop
