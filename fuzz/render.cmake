# Fuzz targets for the renderer's parsers of outside files: the atlas index,
# particle definitions (property lists), PNG images and TrueType fonts.
# Included from fuzz/CMakeLists.txt after add_fuzz_target is defined.
set(render_dir ${repo_root}/engine/render)
add_fuzz_target(atlas_index_fuzz atlas_index_fuzz.cpp ${render_dir}/atlas_index.cpp)
add_fuzz_target(particle_definition_fuzz particle_definition_fuzz.cpp
  ${render_dir}/plist.cpp ${render_dir}/particle_definition.cpp)
add_fuzz_target(png_decode_fuzz png_decode_fuzz.cpp
  ${render_dir}/image_decode.cpp ${render_dir}/stb_image_impl.cpp)
add_fuzz_target(font_fuzz font_fuzz.cpp ${render_dir}/font.cpp ${render_dir}/stb_truetype_impl.cpp)
foreach(target atlas_index_fuzz particle_definition_fuzz png_decode_fuzz font_fuzz)
  target_link_libraries(${target} PRIVATE third_party_stb)
endforeach()
