# `make deb`: a Debian package of the install tree, built by CPack. The
# libraries the program links come from dpkg-shlibdeps; what SDL loads at run
# time (the EGL vendor and Mesa's drivers) is named here.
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
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libegl-mesa0 | libegl-vendor, libgl1-mesa-dri")
# SDL opens web pages with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
