# What `cmake --install` puts in place and how CPack wraps it as a .deb: the
# program, its desktop entry and its icon. Everything else it needs at run
# time is in the binary or comes from the declared packages.
include(GNUInstallDirs)

# Nothing of the program's own lives beside it in a lib folder.
set_target_properties(tavro-fm PROPERTIES INSTALL_RPATH "")
install(TARGETS tavro-fm RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/deploy/desktop/tavro-fm.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/deploy/desktop/tavro-fm.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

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
set(TAVRO_RUNTIME_PACKAGES
    libmpv2
    qml6-module-qtquick
    qml6-module-qtquick-window
    qml6-module-qtquick-controls
    qml6-module-qtquick-templates
    qml6-module-qtquick-layouts
    qml6-module-qtqml-workerscript)
list(JOIN TAVRO_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Media keys and panels reach the player over the session bus.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS playerctl)
include(CPack)
