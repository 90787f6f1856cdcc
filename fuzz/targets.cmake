# The fuzz targets and the sources each compiles, shared by the libFuzzer
# build (fuzz/CMakeLists.txt) and the replay of the kept inputs in the test
# suite (tests/hardening). Expects repo_root to be set.
set(fuzz_targets settings_file atlas_index particle_definition png_decode qoi_decode font script)
set(render_dir ${repo_root}/engine/render)
set(settings_file_fuzz_sources
  ${repo_root}/engine/core/log.cpp
  ${repo_root}/engine/storage/crc32.cpp
  ${repo_root}/engine/storage/settings_file_format.cpp
  ${repo_root}/engine/storage/settings_key.cpp)
set(atlas_index_fuzz_sources ${render_dir}/atlas_index.cpp)
set(particle_definition_fuzz_sources ${render_dir}/plist.cpp ${render_dir}/particle_definition.cpp)
set(png_decode_fuzz_sources ${render_dir}/image_decode.cpp ${render_dir}/qoi_decode.cpp
  ${render_dir}/stb_image_impl.cpp)
set(qoi_decode_fuzz_sources ${png_decode_fuzz_sources})
set(font_fuzz_sources ${render_dir}/font.cpp ${render_dir}/stb_truetype_impl.cpp)
set(script_fuzz_sources ${repo_root}/platform/headless/script.cpp)
set(fuzz_stb_targets atlas_index particle_definition png_decode qoi_decode font)
