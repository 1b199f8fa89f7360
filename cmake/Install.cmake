# `cmake --install build --prefix PREFIX` lays the game out as PREFIX/bin/vantor and
# PREFIX/share/vantor/Resources, with a desktop entry and an icon for the menus. The
# executable finds its data as ../share/vantor from its own folder (platform/ResourceFolder),
# so the two folder names are fixed here rather than taken from GNUInstallDirs.
install(TARGETS vantor RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Resources DESTINATION share/vantor)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantor.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantor.png DESTINATION share/icons/hicolor/256x256/apps)

# `cpack -G DEB` in the build folder: dpkg-shlibdeps reads the libraries the executable
# links and names their Debian packages as the dependencies.
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D platform game of light and dark, with a level editor")
set(CPACK_PACKAGE_CONTACT "Vantor developers <vantor@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
