# What `cmake --install` (and `make install`, `make deb`) puts under the
# prefix: the program in bin/, its assets in share/brightpath (the program
# finds them relative to itself, so a moved prefix keeps working), the
# desktop entry, the hicolor icons, the AppStream metadata and the man page.
include(GNUInstallDirs)

set(BRIGHTPATH_APP_ID org.brightpath.Brightpath)
set(BRIGHTPATH_SCREENSHOT_URL "https://example.org/brightpath/screenshots" CACHE STRING
    "Where the screenshots named in the AppStream metadata are published (make screenshots)")
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS brightpath RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/assets/CREDITS DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The asset build's output without its bookkeeping; the icons go to the theme.
install(DIRECTORY ${BRIGHTPATH_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brightpath
  PATTERN CMakeFiles EXCLUDE
  PATTERN .stamps EXCLUDE
  PATTERN icons EXCLUDE
  PATTERN Makefile EXCLUDE
  PATTERN cmake_install.cmake EXCLUDE
  PATTERN CTestTestfile.cmake EXCLUDE)
foreach(size 48 64 128 192 256 512)
  install(FILES ${BRIGHTPATH_ASSET_DIR}/icons/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${BRIGHTPATH_APP_ID}.png)
endforeach()

install(FILES ${packaging}/${BRIGHTPATH_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/${BRIGHTPATH_APP_ID}.metainfo.xml.in
  ${generated}/${BRIGHTPATH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${BRIGHTPATH_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page, compressed as Debian's manual pages are (-n: no time stamp).
configure_file(${packaging}/brightpath.6 ${generated}/brightpath.6 @ONLY)
add_custom_command(OUTPUT ${generated}/brightpath.6.gz
  COMMAND gzip -9 -n -c ${generated}/brightpath.6 > ${generated}/brightpath.6.gz
  DEPENDS ${generated}/brightpath.6)
add_custom_target(man_page ALL DEPENDS ${generated}/brightpath.6.gz)
install(FILES ${generated}/brightpath.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
