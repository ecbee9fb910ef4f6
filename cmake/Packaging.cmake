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
# Where software centres fetch the screenshot from, once the packager hosts
# deploy/desktop/screenshots/player.png; without an address the metainfo
# names no screenshot rather than one that is not there.
set(TAVRO_SCREENSHOT_URL ""
    CACHE STRING "Address of the player's screenshot named in the AppStream metainfo")
if(TAVRO_SCREENSHOT_URL)
    set(TAVRO_SCREENSHOTS_XML "<screenshots>
    <screenshot type=\"default\">
      <caption>A song playing, with the whole catalogue listed</caption>
      <image type=\"source\" width=\"1200\" height=\"760\">${TAVRO_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>")
else()
    set(TAVRO_SCREENSHOTS_XML "")
endif()
# Software centres link to it; AppStream 1.0's validator asks for it.
set(TAVRO_HOMEPAGE_URL "https://tavro.fm/"
    CACHE STRING "Address of the player's home page named in the AppStream metainfo")
configure_file("${CMAKE_SOURCE_DIR}/deploy/desktop/fm.tavro.player.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/fm.tavro.player.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/fm.tavro.player.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The packager's name and address, by default those Debian's tools use
# (DEBFULLNAME, DEBEMAIL), else the source tree's git identity.
if(DEFINED ENV{DEBEMAIL})
    set(tavro_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    find_package(Git QUIET)
    if(Git_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" config user.name
                        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE tavro_git_name
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        execute_process(COMMAND "${GIT_EXECUTABLE}" config user.email
                        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE tavro_git_email
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(tavro_git_name AND tavro_git_email)
            set(tavro_default_maintainer "${tavro_git_name} <${tavro_git_email}>")
        endif()
    endif()
endif()
set(TAVRO_PACKAGE_MAINTAINER "${tavro_default_maintainer}"
    CACHE STRING "The .deb's maintainer, \"Name <address>\"")
if(NOT TAVRO_PACKAGE_MAINTAINER)
    message(STATUS "No package maintainer known: set TAVRO_PACKAGE_MAINTAINER to make the .deb")
endif()

# What Debian asks of every package: the copyright and licences of all it
# holds (the fonts inside the binary among them), a changelog and a manual
# page, the last two compressed as dpkg expects.
install(FILES "${CMAKE_SOURCE_DIR}/deploy/package/copyright"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tavro-fm")
configure_file("${CMAKE_SOURCE_DIR}/deploy/package/changelog.in"
               "${CMAKE_BINARY_DIR}/package/changelog" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/deploy/package/tavro-fm.1"
               "${CMAKE_BINARY_DIR}/package/tavro-fm.1" @ONLY)
execute_process(COMMAND gzip -9nf "${CMAKE_BINARY_DIR}/package/changelog"
                        "${CMAKE_BINARY_DIR}/package/tavro-fm.1"
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES "${CMAKE_BINARY_DIR}/package/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tavro-fm")
install(FILES "${CMAKE_BINARY_DIR}/package/tavro-fm.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro-fm)
set(CPACK_PACKAGE_VENDOR "TAVRO FM")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Music player dressed as an internet radio station")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "TAVRO FM streams a fixed catalogue of songs from its song server over HTTPS,
with shuffle, repeat, a bass boost, liked songs and desktop media controls
(MPRIS).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVRO_PACKAGE_MAINTAINER}")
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
# A Wayland session without Xwayland needs Qt's Wayland platform.
list(APPEND TAVRO_RUNTIME_PACKAGES qt6-wayland)
list(JOIN TAVRO_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Media keys and panels reach the player over the session bus.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS playerctl)
include(CPack)
