# What `cmake --install` puts in place and how CPack wraps it as a .deb: the
# program, its desktop entry, its icon in every size, and the metainfo that
# software centres list it by. Everything else it needs at run
# time is in the binary or comes from the declared packages.
include(GNUInstallDirs)

# Nothing of the program's own lives beside it in a lib folder.
set_target_properties(tavro-fm PROPERTIES INSTALL_RPATH "")
install(TARGETS tavro-fm RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/deploy/desktop/tavro-fm.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/deploy/desktop/tavro-fm.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
# Rendered sizes too, for desktops without an SVG reader.
set(TAVRO_ICON_SIZES 16 24 32 48 64 128 256)
foreach(size IN LISTS TAVRO_ICON_SIZES)
    install(FILES "${CMAKE_SOURCE_DIR}/deploy/desktop/icons/tavro-fm-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME tavro-fm.png)
endforeach()
# Where software centres fetch the screenshot from; the picture itself is
# deploy/desktop/screenshots/player.png.
set(TAVRO_SCREENSHOT_URL "https://tavro.fm/screenshots/player.png"
    CACHE STRING "Address of the player's screenshot named in the AppStream metainfo")
# Software centres link to it; AppStream 1.0's validator asks for it.
set(TAVRO_HOMEPAGE_URL "https://tavro.fm/"
    CACHE STRING "Address of the player's home page named in the AppStream metainfo")
configure_file("${CMAKE_SOURCE_DIR}/deploy/desktop/fm.tavro.player.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/fm.tavro.player.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/fm.tavro.player.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro-fm)
set(CPACK_PACKAGE_VENDOR "TAVRO FM")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Music player dressed as an internet radio station")
set(CPACK_PACKAGE_DESCRIPTION
    "TAVRO FM streams a fixed catalogue of songs from its song server over HTTPS, \
with shuffle, repeat, a bass boost, liked songs and desktop media controls (MPRIS).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "TAVRO FM <tavro-fm@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# Linked libraries are found by dpkg-shlibdeps. libmpv is opened at run time
# and the QML modules are loaded by the QML engine, so no scan finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libmpv.so.2 first came with mpv 0.35, the oldest the engine is tested on.
# The QML is compiled for the Qt it was built with, so the modules that run
# it must be of that Qt or newer; the names are the same on Debian 12 and 13.
string(REGEX MATCH "^[0-9]+\\.[0-9]+" TAVRO_QT_RELEASE "${Qt6_VERSION}")
set(TAVRO_RUNTIME_PACKAGES "libmpv2 (>= 0.35)")
foreach(module IN ITEMS qtquick qtquick-window qtquick-controls qtquick-templates
                        qtquick-layouts qtqml-workerscript)
    list(APPEND TAVRO_RUNTIME_PACKAGES "qml6-module-${module} (>= ${TAVRO_QT_RELEASE})")
endforeach()
list(JOIN TAVRO_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Media keys and panels reach the player over the session bus.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS playerctl)
include(CPack)
