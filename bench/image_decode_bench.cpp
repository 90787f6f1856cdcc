// Decoding the splash picture, as the texture cache does for the first
// frame: its quick atlas page (QOI) against the same picture as PNG.
// Reads the built assets (build/assets).
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/ratio_report.h"
#include "engine/render/image_decode.h"

namespace {

constexpr const char* kPicture = "vantrel_splashscren";

void decode(benchmark::State& state, const std::string& file) {
  std::ifstream in(std::string(BRIGHTPATH_BENCH_ASSETS) + "/" + file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  engine::render::DecodedImage image;
  std::string error;
  for (auto _ : state) {
    if (!engine::render::decodeImage(bytes.data(), bytes.size(), image, &error)) {
      state.SkipWithError((file + ": " + error).c_str());
      return;
    }
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.pixels.size()));
}

void BM_DecodeSplash_Qoi(benchmark::State& state) {
  decode(state, std::string("atlas/") + kPicture + ".qoi");
}
BENCHMARK(BM_DecodeSplash_Qoi)->Unit(benchmark::kMillisecond);

void BM_DecodeSplash_Png(benchmark::State& state) { decode(state, std::string(kPicture) + ".png"); }
BENCHMARK(BM_DecodeSplash_Png)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatio(argc, argv, "splash picture decode", "BM_DecodeSplash_Qoi",
                             "BM_DecodeSplash_Png", "ms");
}
