# `make deb`: a Debian package of the install tree, built by CPack. The
# libraries the program links come from dpkg-shlibdeps; what is loaded at run
# time (SDL's EGL vendor and Mesa's drivers, and SDL2_mixer, which the audio
# device loads itself: 2.6 for Mix_PlayChannel and Mix_GetMusicPosition as
# functions) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brightpath)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "alphabet game for children of two to six")
set(CPACK_PACKAGE_DESCRIPTION
    "A child traces letters with a finger, opens gift boxes that show and\n\
speak words, drags falling letters onto their twins and guesses which\n\
picture starts with the letter. Finishing an activity opens the next\n\
letter. No ads, no accounts, no network.")
set(BRIGHTPATH_MAINTAINER "Brightpath developers <brightpath@localhost>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${BRIGHTPATH_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libegl1, libegl-mesa0 | libegl-vendor, libgl1-mesa-dri, libsdl2-mixer-2.0-0 (>= 2.6.0)")
# SDL opens web pages with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
