# Installation and the Debian package: the desktop program with the
# converter beside it (where Convert and Rename looks for it), karvel-cli,
# the desktop entry and the icon.
include(GNUInstallDirs)
install(TARGETS karvel karvel-cli karvel-converter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/karvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/karvel_icon.xpm DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps
        RENAME karvel.xpm)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karvel)
set(CPACK_PACKAGE_VENDOR "Karvel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Amplitude slice maps from ground-penetrating radar surveys")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Karvel developers")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link (Qt, GDAL, PROJ, FreeType, ...) as found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
