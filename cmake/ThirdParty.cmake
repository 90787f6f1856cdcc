# Third-party libraries as imported targets, all from the distribution.
find_package(PkgConfig REQUIRED)

# stb: header-only image decode/encode, TrueType and rect packing.
add_library(third_party_stb INTERFACE)
target_include_directories(third_party_stb SYSTEM INTERFACE /usr/include/stb)

# In the browser, GL ES 2 is Emscripten's WebGL 1 layer, which needs no
# library of its own.
if(EMSCRIPTEN)
  add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
endif()

if(BRIGHTPATH_DESKTOP)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
  # Xlib, which SDL's X11 video driver uses too: to see the window's close
  # request while a dialog holds the main thread.
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
endif()

if(BRIGHTPATH_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(BRIGHTPATH_BENCH)
  find_package(benchmark REQUIRED)
endif()
