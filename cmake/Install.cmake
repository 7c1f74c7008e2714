# Where the program's files go on a freedesktop system, and the Debian package CPack makes of
# them. Included once from the top CMakeLists.txt, after the program's targets.

set(PLEXARA_ICON ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon.svg)

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop/plexarapro.desktop
        DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop/plexarapro.xml
        DESTINATION share/mime/packages)
install(FILES ${PLEXARA_ICON} DESTINATION share/icons/hicolor/scalable/apps RENAME plexarapro.svg)

# The icon at the sizes menus and file managers ask for, drawn from the SVG at build time.
find_program(PLEXARA_RSVG_CONVERT rsvg-convert)
if(PLEXARA_RSVG_CONVERT)
  set(PLEXARA_ICON_PNGS "")
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/plexarapro.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${PLEXARA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PLEXARA_ICON}
      DEPENDS ${PLEXARA_ICON}
      VERBATIM)
    list(APPEND PLEXARA_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(plexara_icons ALL DEPENDS ${PLEXARA_ICON_PNGS})
else()
  message(WARNING "rsvg-convert (Debian package librsvg2-bin) is missing: the PNG icons will not be installed")
endif()

# cpack -G DEB in a build configured with -DCMAKE_INSTALL_PREFIX=/usr (scripts/deb.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plexarapro)
set(CPACK_PACKAGE_VENDOR PlexaraSoft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop editor for idea maps")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "PlexaraSoft <packages@plexarasoft.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Place hexagons, rectangles, circles, titles, lines and arrows on a zoomable\n canvas, group ideas into clusters and generate ideas by brainstorming.")
# The libraries the program links come from dpkg-shlibdeps; the rest is what the desktop uses.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils")
include(CPack)
