# Installing the editor on Linux, and the Debian package made from the same
# install (`cpack -G DEB` in the build folder). The language lists and the
# pictures are built into the program; beside it go a desktop entry, the
# icon (SVG and PNGs rendered from it by tools/render-icons.sh), AppStream
# metadata and a udev rule that lets the logged-in user reach the unit's
# USB HID node.
include(GNUInstallDirs)

set(QE_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Folder for the udev rule, relative to the install prefix or absolute")
set(QE_PACKAGE_MAINTAINER "DSP Quavertone Editor maintainers <maintainers@quavertone.invalid>" CACHE STRING
    "Maintainer named in the Debian package")
set(QE_ICON_SIZES 16 24 32 48 64 128 256)

set(res ${PROJECT_SOURCE_DIR}/resources)
install(TARGETS quavertone-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${res}/linux/${QE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${res}/linux/${QE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${res}/icons/quavertone-editor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QE_APP_ID}.svg)
foreach(size ${QE_ICON_SIZES})
  install(FILES ${res}/icons/quavertone-editor-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${QE_APP_ID}.png)
endforeach()
install(FILES ${res}/linux/70-quavertone-editor.rules DESTINATION ${QE_UDEV_RULES_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quavertone-editor)
set(CPACK_PACKAGE_VENDOR Quavertone)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and remote control for the Quavertone karaoke audio processor")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows every parameter of the unit in one window and sends each change to it over a serial port or USB HID; stores and recalls presets, saves preset and unit files, locks the unit and draws the equaliser curves.")
set(CPACK_PACKAGE_CONTACT "${QE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the windows are laid out with (Latin and Chinese texts).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${res}/linux/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
